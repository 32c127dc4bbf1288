#include "save_name.h"

#include "document/open_dialog.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include <QRegularExpression>

#include <algorithm>

namespace output {

const SaveFormat& BitmapFormat() {
    static const SaveFormat format{QStringLiteral(".bmp"), QStringLiteral("Bitmap|*.bmp"),
                                   QStringLiteral("Extension incompatible. Essayez de nouveau.")};
    return format;
}

const SaveFormat& TiffFormat() {
    static const SaveFormat format{QStringLiteral(".tif"), QStringLiteral("Tiff|*.tif"),
                                   QStringLiteral("Extension incompatible. Essayez de nouveau")};
    return format;
}

QString ProposedName(const QString& name, const QString& extension) {
    const qsizetype folderEnd = name.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype fileLength = name.size() - folderEnd;
    // "photo.jpeg" loses its whole extension, not four characters of it ("photo..bmp").
    static const QRegularExpression ownExtension(QStringLiteral("\\.[\\p{L}\\p{N}]{1,5}$"));
    const QRegularExpressionMatch found = ownExtension.match(name, folderEnd);
    if (found.hasMatch()) return name.left(found.capturedStart()) + extension;
    return name.chopped(std::min<qsizetype>(4, fileLength)) + extension;
}

bool HasExtension(const QString& name, const QString& extension) {
    return name.endsWith(extension, Qt::CaseInsensitive);
}

bool NoNameToSave(shell::Form1& form) {
    return document::OpenDialogOf(form).initialName.isEmpty();
}

QString ChooseSaveName(shell::Form1& form, const SaveFormat& format) {
    document::OpenDialog& dialog = document::OpenDialogOf(form);
    if (dialog.initialName.isEmpty()) {
        shell::ShowFailure(form);
        return {};
    }
    for (;;) {
        const QString chosen = dialog.chooseSave(
            form, format.filter, ProposedName(dialog.initialName, format.extension));
        if (chosen.isEmpty()) return {};
        shell::ShowBusy(form);
        if (HasExtension(chosen, format.extension)) return chosen;
        form.Text1->setText(format.wrongExtension);
        shell::ShowStatusNotice(form);
    }
}

void ShowSaved(shell::Form1& form, const QString& name) {
    shell::SetStatus(form, QStringLiteral("Fichier sauvegardé: ") + name, shell::colours::darkBlue);
    form.Text1->show();
    form.setCursor(Qt::ArrowCursor);
}

} // namespace output
