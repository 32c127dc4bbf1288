/*
 * Loads icons, cursors and metafiles into the document without the image library. LoadPictureFile
 * dispatches on the lower-case extension: icons and cursors are read by QImageReader, metafiles
 * rendered by RenderWmf or RenderEmf. Every picture passes through OnWhite. OpenPictureFile then
 * saves it as a BMP at the working path and makes the file's contents the current DIB.
 */
#include "open_picture.h"

#include "document.h"

#include "imaging/dib.h"

#include <QImageReader>
#include <QPainter>

namespace document {

QImage OnWhite(const QImage& picture) {
    if (picture.isNull()) return {};
    // Painting over an opaque white RGB32 image with the default source-over mode blends alpha
    // onto white: a half-transparent black pixel comes out mid grey.
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, picture);
    return out;
}

bool IsPictureExtension(const QString& extension) {
    return extension == QLatin1String("ico") || extension == QLatin1String("cur") ||
           extension == QLatin1String("wmf") || extension == QLatin1String("emf");
}

namespace {

// The largest image of an icon or cursor file, drawn on white.
QImage loadIcon(const QString& path) {
    QImageReader reader(path);
    // The format is taken from the content, not the file's extension.
    reader.setDecideFormatFromContent(true);
    QImage best;
    do {
        const QImage image = reader.read();
        if (image.isNull()) break;
        // Areas are compared in qint64 so large sides cannot overflow int; on equal areas the
        // earlier image stays. Example: of 32x32 and 48x48, the 48x48 is kept.
        if (best.isNull() ||
            qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
            best = image;
    } while (reader.jumpToNextImage());
    // The limit is checked on the largest image only: a file with one image over 10000 on a side
    // yields null even if smaller ones fit. When nothing was read, best is null and OnWhite
    // returns null.
    if (best.width() > maxPictureSide || best.height() > maxPictureSide) return {};
    return OnWhite(best);
}

} // namespace

QImage LoadPictureFile(const QString& path, const QString& extension) {
    if (extension == QLatin1String("wmf")) return RenderWmf(path);
    if (extension == QLatin1String("emf")) return RenderEmf(path);
    if (extension == QLatin1String("ico") || extension == QLatin1String("cur"))
        return loadIcon(path);
    return {};
}

void OpenPictureFile(Document& document, const QString& path, const QString& extension) {
    const QImage picture = LoadPictureFile(path, extension);
    if (picture.isNull()) return;
    // Saved as a 24-bit BMP file, the working file.
    if (imaging::WritePictureToFile(picture, document.workingPath(), imaging::FormatBmp) == 0)
        return;
    // The current picture is read back from the file just written, so it is what the working file
    // holds; the display refreshes only when that read gives a handle.
    document.setCurrent(imaging::ReadFileIntoDIB(document.workingPath()));
    if (document.current() != 0) document.refresh();
}

} // namespace document
