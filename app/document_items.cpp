// The items of the working image: undo.
#include "wiring.h"

#include "document/working_file.h"
#include "shell/main_window.h"

#include <QAction>

namespace app {

void WireDocumentItems(shell::Form1& form) {
    shell::Form1* f = &form;
    QObject::connect(form.menus.defaire, &QAction::triggered, f, [f] { document::Undo(*f); });
}

} // namespace app
