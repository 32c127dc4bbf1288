#include "delete_source.h"

#include "document.h"

#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QFile>
#include <QFileInfo>

namespace document {

namespace {
const QString notDeleted = QStringLiteral(" n'a pas été supprimé");
}

void AskSourceDeletion(Document& document) {
    shell::Status& status = document.status();
    if (status.failureShown()) return;
    status.set(QStringLiteral("Confirmez la suppression de ") + document.openedPath(),
               shell::colours::darkRed);
}

void ConfirmSourceDeletion(Document& document, shell::OpenDialog& dialog) {
    shell::Status& status = document.status();
    if (status.failureShown()) return;
    const QString& path = document.openedPath();
    // " supprimé" only when this deletion removed the file: a missing file (a second "Oui",
    // "Presse-Papier Windows"), a folder or a file that may not be deleted is reported as not
    // deleted.
    const QFileInfo info(path);
    const bool isFile = !path.isEmpty() && (info.isFile() || info.isSymLink());
    const bool removed =
        isFile && QFile::remove(path) && !QFileInfo(path).isSymLink() && !QFileInfo::exists(path);
    if (removed)
        status.set(path + QStringLiteral(" supprimé"), shell::colours::darkRed);
    else
        status.set(path + notDeleted, shell::colours::darkCyan);
    dialog.initialName.clear();
}

void DeclineSourceDeletion(Document& document) {
    shell::Status& status = document.status();
    if (status.failureShown()) return;
    status.set(document.openedPath() + notDeleted, shell::colours::darkCyan);
}

} // namespace document
