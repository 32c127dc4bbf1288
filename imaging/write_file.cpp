// WriteDIBToFile: BMP (code 0) with our own writer, TIFF (codes 16 to 21) with libtiff. The file
// is written under a new name in the target's folder and renamed over the target only when
// complete (QSaveFile), so a failed write keeps the old content.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "writers/write_bmp.h"
#include "writers/write_tiff.h"

#include <QSaveFile>

#include <tiffio.h>

namespace imaging {

namespace {

// The libtiff compression of a TIFF format code, or -1 for codes that name no format.
int tiffCompression(int formatCode) {
    switch (formatCode) {
    case FormatTiffLzw:
        return COMPRESSION_LZW;
    case FormatTiffNone:
        return COMPRESSION_NONE;
    case FormatTiffHuffman:
        return COMPRESSION_CCITTRLE;
    case FormatTiffPackBits:
        return COMPRESSION_PACKBITS;
    case FormatTiffGroup3:
        return COMPRESSION_CCITTFAX3;
    case FormatTiffGroup4:
        return COMPRESSION_CCITTFAX4;
    default:
        return -1;
    }
}

} // namespace

WriteStatus WriteDIBToFile(DibHandle dib, const QString& path, int formatCode) {
    const QImage picture = pictureOf(dib, "WriteDIBToFile");
    if (picture.isNull()) return 0;
    const int compression = formatCode == FormatBmp ? 0 : tiffCompression(formatCode);
    if (compression < 0) {
        reportFailure("WriteDIBToFile", path,
                      QStringLiteral("unknown format code %1").arg(formatCode));
        return 0;
    }
    if (path.isEmpty()) {
        reportFailure("WriteDIBToFile", path, QStringLiteral("empty file name"));
        return 0;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportFailure("WriteDIBToFile", path, file.errorString());
        return 0;
    }
    const QString error = formatCode == FormatBmp ? writers::writeBmp(picture, file)
                                                  : writers::writeTiff(picture, file, compression);
    if (!error.isEmpty()) {
        file.cancelWriting();
        reportFailure("WriteDIBToFile", path, error);
        return 0;
    }
    // Qt 6.4's commit() renames the file even when its last buffered write fails (a full disk),
    // so the buffer is flushed and checked first.
    if (!file.flush() || !file.commit()) {
        reportFailure("WriteDIBToFile", path, file.errorString());
        return 0;
    }
    return 1;
}

} // namespace imaging
