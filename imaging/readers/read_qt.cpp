#include "read_qt.h"

#include "imaging/dib.h"
#include "imaging/pixel_store.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace imaging::readers {

namespace {

// The warnings Qt's image readers log while this thread decodes (libjpeg's "Corrupt JPEG data",
// for one), collected for ilerr.out and still passed on to the handler in place before.
thread_local QStringList* collectedWarnings = nullptr;
QtMessageHandler passedOn = nullptr;

void collectReaderWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (collectedWarnings && type == QtWarningMsg && context.category &&
        QByteArrayView(context.category).startsWith("qt.gui.imageio"))
        collectedWarnings->append(text);
    if (passedOn)
        passedOn(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void collectWarningsFromNowOn() {
    static std::once_flag once;
    std::call_once(once, [] { passedOn = qInstallMessageHandler(collectReaderWarnings); });
}

// Qt's default of 256 MB would refuse big photos; the library's own limit is 1 GiB.
void raiseAllocationLimit() {
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(1024); });
}

// Grey pictures become 8-bit palette pictures with a grey ramp, as an 8-bit grey DIB is.
QImage toStore(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_Grayscale8: {
        QImage indexed(image.width(), image.height(), QImage::Format_Indexed8);
        if (indexed.isNull()) return {};
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(indexed.scanLine(y), image.constScanLine(y), size_t(image.width()));
        indexed.setColorTable(greyPalette());
        return indexed;
    }
    case QImage::Format_Grayscale16:
        return toStore(image.convertToFormat(QImage::Format_Grayscale8));
    case QImage::Format_Indexed8:
        if (image.colorCount() == 0) return toPixelStore(image);
        return finishPalettePicture(image, image.colorTable());
    default:
        return toPixelStore(image);
    }
}

} // namespace

Decoded readWithQt(const QByteArray& data, const char* format) {
    raiseAllocationLimit();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return Decoded::fail(QStringLiteral("not a valid %1 file").arg(QLatin1String(format)));
    // Qt decodes most formats at 32 bits per pixel before the store's conversion.
    const QSize size = reader.size();
    if (size.isValid()) {
        if (QString error = checkDeclaredSize(size.width(), size.height(), 32); !error.isEmpty())
            return Decoded::fail(error);
    }
    collectWarningsFromNowOn();
    QStringList warnings;
    collectedWarnings = &warnings;
    const QImage decoded = reader.read();
    collectedWarnings = nullptr;
    if (decoded.isNull()) return Decoded::fail(reader.errorString());
    // Transparent parts are shown on white, not as the black their colour channels often hold.
    const QImage image = FlattenedOnWhite(decoded);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    if (QString error = checkDeclaredSize(image.width(), image.height(), 24); !error.isEmpty())
        return Decoded::fail(error);
    QImage stored = toStore(image);
    if (stored.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    Decoded result = Decoded::ok(stored);
    result.warnings = warnings;
    return result;
}

} // namespace imaging::readers
