#include "open_dialog.h"

#include "controls.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace shell {

QString QtNameFilters(const QString& filter) {
    const QStringList pieces = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        // The configuration's unused pieces are empty: the first one ends the list.
        if (pieces[i].trimmed().isEmpty() || pieces[i + 1].trimmed().isEmpty()) break;
        QString patterns = pieces[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(pieces[i].trimmed() + QStringLiteral(" (") + patterns.trimmed() +
                       QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

OpenDialog::OpenDialog(FileDialogHolder& dialog, QObject* parent)
    : QObject(parent), CommonDialog1(dialog) {
    setObjectName(QStringLiteral("OpenDialog"));
}

QString OpenDialog::choose(const QString& filter) {
    QString chosen;
    if (script) {
        chosen = script(filter, initialName);
    } else {
        QFileDialog* dialog = &CommonDialog1.dialog();
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(QtNameFilters(filter));
        if (!initialName.isEmpty()) {
            dialog->setDirectory(QFileInfo(initialName).absolutePath());
            dialog->selectFile(initialName);
        } else if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            // selectFile() ignores an empty name, so the name the reused dialog showed last
            // (a file deleted since) is cleared in its own field.
            name->clear();
        }
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            chosen = dialog->selectedFiles().constFirst();
    }
    if (!chosen.isEmpty()) initialName = chosen;
    return chosen;
}

QString OpenDialog::chooseSave(const QString& filter, const QString& proposal) {
    QString chosen;
    if (saveScript) {
        chosen = saveScript(filter, proposal);
    } else {
        QFileDialog* dialog = &CommonDialog1.dialog();
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The name is taken as typed: the caller checks its extension and replaces an existing
        // file without a question.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog->setDefaultSuffix(QString());
        dialog->setNameFilter(QtNameFilters(filter));
        dialog->setDirectory(QFileInfo(proposal).absolutePath());
        dialog->selectFile(proposal);
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            chosen = dialog->selectedFiles().constFirst();
    }
    if (!chosen.isEmpty()) initialName = chosen;
    return chosen;
}

} // namespace shell
