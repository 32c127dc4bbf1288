#include "document_wiring.h"

#include "delete_source.h"

#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/menu_keys.h"

#include <QAction>
#include <QMenu>

namespace document {

using shell::MainWindow;

DocumentPart::DocumentPart(MainWindow& form, const shell::Configuration& configuration)
    : QObject(&form),
      document(form.display, form.status, this), opening{document, configuration, form.fileDialog,
                                                         converterWatch} {
    setObjectName(QStringLiteral("DocumentPart"));
}

namespace {

// Opening an operation menu hides the panels, stops the timers and re-reads the working file, so
// that the next command works on what the file holds, whoever wrote it.
void wireMenuOpenings(MainWindow& form, Document& document) {
    MainWindow* f = &form;
    Document* d = &document;
    const shell::MenuBar& m = form.menus;
    // "Ouvrir" leaves the system clipboard alone: whatever the user copied in another program
    // stays there, and the converter watch takes only what is put there after its start.
    QObject::connect(m.Ouvrir, &QMenu::aboutToShow, f, [f] { f->hidePanels(); });
    // "Sauvegarder": the panels stay.
    QObject::connect(m.Sauvegarde, &QMenu::aboutToShow, d, [d] { d->reloadCurrent(); });
    for (QMenu* menu : {m.Edition, m.afficher, m.image, m.travail})
        QObject::connect(menu, &QMenu::aboutToShow, f, [f, d] {
            f->hidePanels();
            d->reloadCurrent();
        });
}

} // namespace

bool OpenFromOutside(MainWindow& form, Opening& opening, const QString& path) {
    shell::RunMenuOpenings(form.menus.Aut);
    return OpenAsChosen(opening, path);
}

DocumentPart& WireDocument(MainWindow& form, const shell::Configuration& configuration) {
    auto* part = new DocumentPart(form, configuration);
    MainWindow* f = &form;
    Document* d = &part->document;
    Opening* o = &part->opening;
    platform::ClipboardWatch* watch = &part->converterWatch;
    const shell::MenuBar& m = form.menus;
    wireMenuOpenings(form, *d);
    QObject::connect(f, &MainWindow::hidingPanels, d, [d, watch] {
        d->refresher().stop();
        watch->stop();
    });
    QObject::connect(form.Text1, &shell::StatusLine::clicked, d, [d] { d->refresher().start(); });
    QObject::connect(m.defaire, &QAction::triggered, d, [d] { d->undoLastOperation(); });
    QObject::connect(m.Aut, &QAction::triggered, d, [o] { OpenOther(*o); });
    QObject::connect(m.qtim, &QAction::triggered, d, [o] { OpenQuickTimePicture(*o); });
    QObject::connect(f, &MainWindow::fileDropped, d,
                     [f, o](const QString& path) { OpenFromOutside(*f, *o, path); });
    QObject::connect(watch, &platform::ClipboardWatch::pictureArrived, d,
                     [o] { TakeConverterPicture(*o); });
    QObject::connect(m.supres, &QMenu::aboutToShow, d, [d] { AskSourceDeletion(*d); });
    QObject::connect(m.oui, &QAction::triggered, d,
                     [d, f] { ConfirmSourceDeletion(*d, f->fileDialog); });
    QObject::connect(m.non, &QAction::triggered, d, [d] { DeclineSourceDeletion(*d); });
    return *part;
}

} // namespace document
