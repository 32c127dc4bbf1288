/*
 * Opens a picture from the dialog of "Autres", from a path given to the window, or through the
 * QuickTime converter. Each opening resets the document and records the name as both load path and
 * opened path. openChosenName then routes the name by the cell of the configuration's extension
 * lists that holds its extension: cell 1 goes to the picture route or the image library, and cells
 * 2..11 start a converter. A converter's result reaches TakeConverterPicture through the clipboard
 * watch that startConverter armed.
 */
#include "open_image.h"

#include "document.h"
#include "open_picture.h"

#include "platform/clipboard_image.h"
#include "platform/process_start.h"
#include "shell/configuration.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QFileInfo>
#include <QImage>

namespace document {

namespace {

// Starts a converter on the chosen file: its command line, the file as one more argument.
bool startConverter(Opening& opening, const QString& command, const QString& path) {
    // A nonzero result from StartDetached means the converter did not start; the watch stays off,
    // so no TakeConverterPicture follows this attempt.
    if (platform::StartDetached(command, path, opening.configuration.appDir) != 0) {
        opening.document.status().showProgramMissing();
        return false;
    }
    opening.converterWatch.start();
    return true;
}

} // namespace

// Example: "Scan.JPG" has its dot at 4 and gives "jpg"; "a.tar.gz" gives "gz"; "photo." gives an
// empty extension and still true.
bool ExtensionOf(const QString& name, QString& extension) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    extension = name.mid(dot + 1).toLower();
    return true;
}

// The dashes keep "tif" from matching inside a list holding "-tiff-". When an extension is listed
// in two cells, the lower cell wins.
int RouteCell(const shell::Configuration& configuration, const QString& extension) {
    const QString key = QLatin1Char('-') + extension + QLatin1Char('-');
    for (int cell = 1; cell <= 11; ++cell)
        if (configuration.extensionLists[size_t(cell)].contains(key)) return cell;
    return 0;
}

QImage ClipboardPictureOnWhite() {
    return imaging::FlattenedOnWhite(platform::ClipboardImage());
}

QImage WatchedPictureOnWhite(const platform::ClipboardWatch& watch) {
    return imaging::FlattenedOnWhite(watch.picture());
}

namespace {

// What "Autres" does with the name its dialog returned, ResetDocument done: routing by extension.
void openChosenName(Opening& opening, const QString& name) {
    // Both paths are set before any check, so a cancelled dialog ("") leaves them empty and a name
    // that routes nowhere still leaves them set.
    Document& document = opening.document;
    document.setLoadPath(name);
    document.setOpenedPath(name);
    // Example: the cancelled dialog's "" and a 5-character "a.png" both stop here.
    if (name.size() < shortestName) return;
    QString extension;
    if (!ExtensionOf(name, extension)) return;
    const int cell = RouteCell(opening.configuration, extension);
    if (cell == 0) return;
    if (cell == 1) {
        if (IsPictureExtension(extension)) {
            // The wait pointer lives until OpenPictureFile returns; the picture route shows no
            // busy message, unlike the image library below.
            const shell::WaitPointer busy(document.status().window());
            return OpenPictureFile(document, name, extension);
        }
        document.status().showBusy();
        document.loadImage(name);
        return;
    }
    // The command index is cell - 1: cell 3 starts converterCommands[2].
    startConverter(opening, opening.configuration.converterCommands[size_t(cell - 1)], name);
}

} // namespace

void OpenOther(Opening& opening) {
    opening.document.reset();
    // The reset comes before the dialog, so cancelling leaves an empty window.
    openChosenName(opening, opening.dialog.choose(opening.configuration.openFilter));
}

bool OpenAsChosen(Opening& opening, const QString& path) {
    Document& document = opening.document;
    document.reset();
    const QFileInfo file(path);
    // A directory fails this test as well as a missing path. The paths are emptied here because
    // openChosenName, which would set them, is not reached.
    if (!file.isFile()) {
        document.setLoadPath(QString());
        document.setOpenedPath(QString());
        document.status().showNotice(missingFileText + path);
        return false;
    }
    // The absolute path is what the dialog offers next time. True is returned even when the
    // routing then opens nothing.
    const QString name = file.absoluteFilePath();
    opening.dialog.initialName = name;
    openChosenName(opening, name);
    return true;
}

void OpenQuickTimePicture(Opening& opening) {
    Document& document = opening.document;
    document.reset();
    // The name is never routed by extension: any name of 7 or more characters goes to the .pic
    // converter.
    const QString name = opening.dialog.choose(QStringLiteral("Image Quick Time |*.pic"));
    document.setLoadPath(name);
    document.setOpenedPath(name);
    if (name.size() < shortestName) return;
    startConverter(opening, opening.configuration.picConverterCommand, name);
}

void TakeConverterPicture(Opening& opening) {
    Document& document = opening.document;
    const shell::WaitPointer busy(document.status().window());
    // The watch is stopped first, so it does not fire again while the picture loads; a null
    // picture returns with it stopped and nothing loaded.
    opening.converterWatch.stop();
    const QImage image = WatchedPictureOnWhite(opening.converterWatch);
    if (image.isNull()) return;
    const QString provis = document.tempFile(QStringLiteral("provis.bmp"));
    // The load path names provis.bmp before the write, so it keeps that name even when the write
    // returns 0.
    document.setLoadPath(provis);
    if (imaging::WritePictureToFile(image, provis, imaging::FormatBmp) == 0) return;
    document.loadImage(provis);
    if (opening.converterWatch.waitsForFocus())
        document.status().line().setFailureReason(shell::waitedForFocusText);
}

} // namespace document
