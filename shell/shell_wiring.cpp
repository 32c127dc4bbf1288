/*
 * Connects the shell's own items: opening the options menu runs hidePanels, triggering Sortie
 * closes the window, and WireMenuKeys adds the menu keys.
 */
#include "shell_wiring.h"

#include "main_window.h"
#include "menu_keys.h"

#include <QAction>
#include <QMenu>

namespace shell {

void WireShell(MainWindow& form) {
    MainWindow* f = &form;
    QObject::connect(form.menus.options, &QMenu::aboutToShow, f, [f] { f->hidePanels(); });
    QObject::connect(form.menus.Sortie, &QAction::triggered, f, [f] { f->close(); });
    WireMenuKeys(form);
}

} // namespace shell
