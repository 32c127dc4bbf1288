// The items of opening and of deleting the source: "Autres", "Image Quick Time (pic)", the
// converter watch Timer3, and "Supprimer le fichier" with "Oui" and "Non".
#include "wiring.h"

#include "document/delete_source.h"
#include "document/open_image.h"
#include "shell/main_window.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace app {

void WireOpenItems(shell::Form1& form) {
    shell::Form1* f = &form;
    const shell::MenuBar& m = form.menus;
    QObject::connect(m.Aut, &QAction::triggered, f, [f] { document::OpenOther(*f); });
    QObject::connect(m.qtim, &QAction::triggered, f, [f] { document::OpenQuickTimePicture(*f); });
    QObject::connect(form.Timer3, &QTimer::timeout, f, [f] { document::ConverterWatchTick(*f); });
    QObject::connect(m.supres, &QMenu::aboutToShow, f, [f] { document::AskSourceDeletion(*f); });
    QObject::connect(m.oui, &QAction::triggered, f, [f] { document::ConfirmSourceDeletion(*f); });
    QObject::connect(m.non, &QAction::triggered, f, [f] { document::DeclineSourceDeletion(*f); });
}

} // namespace app
