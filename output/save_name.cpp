/*
 * Picks the name a picture is saved under and reports the save. Each format is a static SaveFormat
 * made on first use. ChooseSaveName re-opens the save dialog until the name ends with the format's
 * extension, proposing each time a name derived by ProposedName. ShowSaved ends a save that
 * succeeded.
 */
#include "save_name.h"

#include "document/document.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QWidget>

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
    // lastIndexOf gives -1 when there is no '/', so folderEnd is 0 and the whole name counts as
    // the file's own.
    const qsizetype folderEnd = name.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype fileLength = name.size() - folderEnd;
    // "photo.jpeg" loses its whole extension, not four characters of it ("photo..bmp").
    static const QRegularExpression ownExtension(QStringLiteral("\\.[\\p{L}\\p{N}]{1,5}$"));
    // The search starts at folderEnd, so a dot in a folder name is never taken as the extension.
    // For example, "/pics/photo.jpeg" with ".bmp" matches ".jpeg" and gives "/pics/photo.bmp".
    const QRegularExpressionMatch found = ownExtension.match(name, folderEnd);
    if (found.hasMatch()) return name.left(found.capturedStart()) + extension;
    // Without a match, at most fileLength characters go. For example, "/pics/ab" loses only "ab"
    // and gives "/pics/.bmp", keeping the folder.
    return name.chopped(std::min<qsizetype>(4, fileLength)) + extension;
}

bool HasExtension(const QString& name, const QString& extension) {
    return name.endsWith(extension, Qt::CaseInsensitive);
}

bool NoNameToSave(const shell::OpenDialog& dialog) {
    return dialog.initialName.isEmpty();
}

QString ChooseSaveName(document::Document& document, shell::OpenDialog& dialog,
                       const SaveFormat& format) {
    shell::Status& status = document.status();
    // With no initial name there is nothing to propose: the failure message shows and the caller
    // receives "".
    if (dialog.initialName.isEmpty()) {
        status.showFailure();
        return {};
    }
    // Each pass proposes from dialog.initialName as it stands then. The loop ends only on a cancel
    // or on a name with the right extension.
    for (;;) {
        const QString chosen =
            dialog.chooseSave(format.filter, ProposedName(dialog.initialName, format.extension));
        if (chosen.isEmpty()) return {};
        // Busy shows before the check, so a rejected name gets busy and then the format's notice.
        status.showBusy();
        if (HasExtension(chosen, format.extension)) return chosen;
        status.showNotice(format.wrongExtension);
    }
}

void ShowSaved(document::Document& document, const QString& name) {
    shell::Status& status = document.status();
    status.prompt(QStringLiteral("Fichier sauvegardé: ") + name, shell::colours::darkBlue);
    status.window().setCursor(Qt::ArrowCursor);
}

} // namespace output
