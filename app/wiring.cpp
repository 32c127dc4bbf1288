#include "wiring.h"

namespace app {

void WireWindow(shell::Form1& form) {
    WireMenuOpenings(form);
    WireShellControls(form);
    WireDocumentItems(form);
    WireOpenItems(form);
    WireOperationItems(form);
}

} // namespace app
