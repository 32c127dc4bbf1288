#include "document_wiring.h"

#include "delete_source.h"
#include "open_image.h"
#include "working_file.h"

#include "shell/hide_panels.h"
#include "shell/main_window.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace document {

using shell::Form1;

namespace {

// Opening an operation menu hides the panels, stops the timers and re-reads the working file, so
// that the next command works on what the file holds, whoever wrote it.
void wireMenuOpenings(Form1& form) {
    Form1* f = &form;
    const shell::MenuBar& m = form.menus;
    // "Ouvrir" leaves the system clipboard alone: whatever the user copied in another program
    // stays there, and the converter watch takes only what is put there after its start.
    QObject::connect(m.Ouvrir, &QMenu::aboutToShow, f, [f] { shell::HidePanels(*f); });
    // "Sauvegarder": the panels stay.
    QObject::connect(m.Sauvegarde, &QMenu::aboutToShow, f, [f] { ReloadCurrent(*f); });
    for (QMenu* menu : {m.Edition, m.afficher, m.image, m.travail})
        QObject::connect(menu, &QMenu::aboutToShow, f, [f] {
            shell::HidePanels(*f);
            ReloadCurrent(*f);
        });
}

} // namespace

void WireDocument(Form1& form) {
    Form1* f = &form;
    const shell::MenuBar& m = form.menus;
    wireMenuOpenings(form);
    QObject::connect(m.defaire, &QAction::triggered, f, [f] { Undo(*f); });
    QObject::connect(m.Aut, &QAction::triggered, f, [f] { OpenOther(*f); });
    QObject::connect(m.qtim, &QAction::triggered, f, [f] { OpenQuickTimePicture(*f); });
    QObject::connect(f, &Form1::fileDropped, f,
                     [f](const QString& path) { OpenAsChosen(*f, path); });
    QObject::connect(form.Timer3, &QTimer::timeout, f, [f] { ConverterWatchTick(*f); });
    QObject::connect(m.supres, &QMenu::aboutToShow, f, [f] { AskSourceDeletion(*f); });
    QObject::connect(m.oui, &QAction::triggered, f, [f] { ConfirmSourceDeletion(*f); });
    QObject::connect(m.non, &QAction::triggered, f, [f] { DeclineSourceDeletion(*f); });
}

} // namespace document
