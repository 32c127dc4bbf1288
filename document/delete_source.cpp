#include "delete_source.h"

#include "open_dialog.h"

#include "shell/main_window.h"
#include "shell/status_line.h"

#include <QFile>
#include <QFileInfo>

namespace document {

using shell::Form1;

namespace {
const QString notDeleted = QStringLiteral(" n'a pas été supprimé");
}

void AskSourceDeletion(Form1& form) {
    if (shell::FailureShown(form)) return;
    shell::SetStatus(form, QStringLiteral("Confirmez la suppression de ") + form.state.openedPath,
                     shell::colours::darkRed);
}

void ConfirmSourceDeletion(Form1& form) {
    if (shell::FailureShown(form)) return;
    const QString& path = form.state.openedPath;
    // " supprimé" only when this deletion removed the file: a missing file (a second "Oui",
    // "Presse-Papier Windows"), a folder or a file that may not be deleted is reported as not
    // deleted.
    const QFileInfo info(path);
    const bool isFile = !path.isEmpty() && (info.isFile() || info.isSymLink());
    const bool removed =
        isFile && QFile::remove(path) && !QFileInfo(path).isSymLink() && !QFileInfo::exists(path);
    if (removed)
        shell::SetStatus(form, path + QStringLiteral(" supprimé"), shell::colours::darkRed);
    else
        shell::SetStatus(form, path + notDeleted, shell::colours::darkCyan);
    OpenDialogOf(form).initialName.clear();
}

void DeclineSourceDeletion(Form1& form) {
    if (shell::FailureShown(form)) return;
    shell::SetStatus(form, form.state.openedPath + notDeleted, shell::colours::darkCyan);
}

} // namespace document
