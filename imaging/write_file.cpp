// WriteDIBToFile: BMP (code 0) with our own writer, TIFF (codes 16 to 21) with libtiff. The file
// is written under a new name in the target's folder and renamed over the target only when
// complete (writers/replacing_file.h), so a failed write keeps the old content and a reader
// never finds a file cut short.
//
// BMP is the format of the working file, written after every operation of the window: its sync
// to the disk and the release of the file it replaced (72 MB for a big photo) are left to a
// background thread (writers/pending_writes.h), so the caller waits only for the bytes to reach
// the page cache and for the rename. TIFF is the format of the user's own saves: the new file is
// synced before the rename, so that a save that returns 1 is on the disk and a sync that fails
// keeps the old file. That sync costs little beside a TIFF write's encoding; only the release of
// the replaced file and the folder's sync go to the background there.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "writers/pending_writes.h"
#include "writers/replacing_file.h"
#include "writers/write_bmp.h"
#include "writers/write_tiff.h"

#include <QFile>

#include <tiffio.h>

#include <cerrno>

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

bool noSpace(int error) {
    return error == ENOSPC || error == EDQUOT;
}

struct Attempt {
    QString error; // empty when the file was written and renamed over the target
    bool noSpace = false;
};

Attempt writeOnce(const QImage& picture, const QString& path, int formatCode, int compression) {
    using writers::ReplacingFile;
    ReplacingFile file(path); // removed again, unless committed, when this returns
    if (file.handle() < 0) return {file.errorString(), noSpace(file.errorNumber())};
    int error = 0;
    QString reason;
    if (formatCode == FormatBmp) {
        reason = writers::writeBmp(picture, file.handle(), &error);
    } else {
        QFile device;
        if (!device.open(file.handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return {device.errorString()};
        reason = writers::writeTiff(picture, device, compression);
        if (reason.isEmpty() && !device.flush()) reason = device.errorString();
        if (device.error() == QFileDevice::ResourceError) error = ENOSPC; // Qt's name for it
    }
    if (!reason.isEmpty()) return {reason, noSpace(error)};
    const auto sync = formatCode == FormatBmp ? ReplacingFile::Sync::AllInBackground
                                              : ReplacingFile::Sync::BeforeRename;
    if (!file.commit(sync)) return {file.errorString(), noSpace(file.errorNumber())};
    return {};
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
    // A burst of writes waits here when the background is that far behind, so that its work
    // and the replaced files it holds stay bounded.
    writers::waitForRoom();
    const bool earlierWork = writers::workPending();
    Attempt attempt = writeOnce(picture, path, formatCode, compression);
    // Files replaced by earlier writes keep their blocks until the background drops them: on a
    // full disk they are given back first, and the write is tried once more.
    if (!attempt.error.isEmpty() && attempt.noSpace && earlierWork) {
        writers::waitForPending();
        attempt = writeOnce(picture, path, formatCode, compression);
    }
    if (!attempt.error.isEmpty()) {
        reportFailure("WriteDIBToFile", path, attempt.error);
        return 0;
    }
    return 1;
}

bool FlushPendingWrites() {
    writers::waitForPending();
    return !writers::takeFailure();
}

} // namespace imaging
