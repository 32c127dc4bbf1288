// The opening handlers of the menus: opening an operation menu hides the panels, stops the
// timers and re-reads the working file, so that the next command works on what the file holds.
#include "wiring.h"

#include "document/working_file.h"
#include "shell/hide_panels.h"
#include "shell/main_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace app {

using shell::Form1;

void WireMenuOpenings(Form1& form) {
    Form1* f = &form;
    // "Ouvrir": a converter's bitmap can only be one put on the clipboard after this.
    QObject::connect(form.menus.Ouvrir, &QMenu::aboutToShow, f, [f] {
        QGuiApplication::clipboard()->clear();
        shell::HidePanels(*f);
    });
    // "Sauvegarder": the panels stay.
    QObject::connect(form.menus.Sauvegarde, &QMenu::aboutToShow, f,
                     [f] { document::ReloadCurrent(*f); });
    for (QMenu* menu :
         {form.menus.Edition, form.menus.afficher, form.menus.image, form.menus.travail})
        QObject::connect(menu, &QMenu::aboutToShow, f, [f] {
            shell::HidePanels(*f);
            document::ReloadCurrent(*f);
        });
    QObject::connect(form.menus.options, &QMenu::aboutToShow, f, [f] { shell::HidePanels(*f); });
}

} // namespace app
