/*
 * Wires each subsystem's handlers onto the window, from the shell first to the launcher last, then
 * hooks ShutDown to the window's closing.
 */
#include "wiring.h"

#include "shut_down.h"

#include "compose/compose_wiring.h"
#include "document/document_wiring.h"
#include "launcher/launcher_wiring.h"
#include "operations/operations_wiring.h"
#include "output/output_wiring.h"
#include "shell/main_window.h"
#include "shell/shell_wiring.h"

namespace app {

void WireWindow(shell::Form1& form) {
    shell::WireShell(form);
    document::WireDocument(form);
    compose::WireCompose(form);
    output::WireOutput(form);
    operations::WireOperations(form);
    launcher::WireLauncher(form);
    shell::Form1* f = &form;
    // Since this is connected last, ShutDown runs after any closing handler that a subsystem
    // connected.
    QObject::connect(f, &shell::Form1::closing, f, [f] { ShutDown(*f); });
}

} // namespace app
