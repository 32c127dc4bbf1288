// ReadFileIntoDIB: chooses a decoder from the file's content and brings its picture into the
// pixel store. Which decoder reads what:
//   BMP, DIB, .rle (Windows and OS/2 bitmaps)    our own reader (readers/read_bmp)
//   TIFF                                         libtiff (readers/read_tiff)
//   JPEG                                         libjpeg-turbo (readers/read_jpeg); CMYK
//                                                JPEG: Qt; JPEG libjpeg refuses: GraphicsMagick
//   PNG                                          libpng (readers/read_png)
//   WebP, ICO, CUR                               Qt's readers (readers/read_qt)
//   Sun raster, PhotoCD, Targa, Utah RLE,        GraphicsMagick (readers/read_magick)
//   PBM/PGM/PPM, GIF, the TIFF layouts libtiff refuses, and the icons and Targa
//   variants Qt refuses (and Qt for the Targa variants GraphicsMagick refuses)
//   PCX                                          our own decoder (readers/read_pcx)
//   GEM IMG                                      our own decoder (readers/read_gem)
//   icons and cursors both refuse                our own decoder (readers/read_icon)
//   Targa grey with alpha (GM and Qt refuse it)  our own decoder (readers/read_targa)
//   Targa true colour, 24 bits or 32 with alpha  our own decoder (readers/read_targa)
//   Sun raster: RLE 24/32-bit, and what GM refuses  our own decoder (readers/read_sun)
//   HEIF (HEIC), AVIF, JPEG XL                   libheif, libavif, libjxl, in a module loaded
//                                                on first use (readers/read_phone)
// Declared sizes are checked from the headers before any decoder allocates pixels. Photos are
// turned upright as their orientation (TIFF tag, or EXIF in JPEG, PNG and WebP; HEIF's and AVIF's
// rotation and mirror boxes; JPEG XL's own) says. Colours given in a profile other than sRGB's
// (JPEG, PNG, TIFF, WebP, HEIF, AVIF, JPEG XL) are converted to sRGB (colour_profile.h).
#include "colour_profile.h"
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "pixel_store.h"
#include "readers/decoded.h"
#include "readers/orientation.h"
#include "readers/read_bmp.h"
#include "readers/read_gem.h"
#include "readers/read_icon.h"
#include "readers/read_jpeg.h"
#include "readers/read_magick.h"
#include "readers/read_pcx.h"
#include "readers/read_phone.h"
#include "readers/read_png.h"
#include "readers/read_qt.h"
#include "readers/read_sun.h"
#include "readers/read_targa.h"
#include "readers/read_tiff.h"
#include "readers/sniff.h"
#include "readers/source_file.h"

#include <QFileInfo>

#include <utility>

namespace imaging {

namespace {

using namespace readers;

unsigned byteAt(const QByteArray& b, int i) {
    return i < b.size() ? uchar(b[i]) : 0u;
}
unsigned le16(const QByteArray& b, int i) {
    return byteAt(b, i) | byteAt(b, i + 1) << 8;
}
std::uint32_t be32(const QByteArray& b, int i) {
    return byteAt(b, i) << 24 | byteAt(b, i + 1) << 16 | byteAt(b, i + 2) << 8 | byteAt(b, i + 3);
}

// The ICC profile of a WebP file: its ICCP chunk, empty when it has none.
QByteArray webpProfile(const QByteArray& file) {
    auto le32 = [&file](qint64 i) {
        return std::uint32_t(byteAt(file, int(i))) | std::uint32_t(byteAt(file, int(i + 1))) << 8 |
               std::uint32_t(byteAt(file, int(i + 2))) << 16 |
               std::uint32_t(byteAt(file, int(i + 3))) << 24;
    };
    qint64 at = 12;
    while (at + 8 <= file.size()) {
        const std::uint32_t length = le32(at + 4);
        if (length > std::uint64_t(file.size() - at - 8)) break;
        if (file.mid(at, 4) == "ICCP") return file.mid(at + 8, length);
        at += 8 + qint64(length) + (length & 1);
    }
    return {};
}

// The sizes that the headers of the formats read from memory declare, checked before the file is
// read: GraphicsMagick's, and PCX.
QString checkHeaderSize(FileKind kind, const QByteArray& head) {
    switch (kind) {
    case FileKind::Pcx: {
        const std::int64_t w = std::int64_t(le16(head, 8)) - le16(head, 4) + 1;
        const std::int64_t h = std::int64_t(le16(head, 10)) - le16(head, 6) + 1;
        const int bits = int(byteAt(head, 3) * byteAt(head, 65));
        return checkDeclaredSize(w, h, bits);
    }
    case FileKind::SunRaster: {
        const std::int64_t w = be32(head, 4), h = be32(head, 8);
        const std::uint32_t depth = be32(head, 12);
        if (depth != 1 && depth != 8 && depth != 24 && depth != 32)
            return QStringLiteral("invalid depth %1").arg(depth);
        return checkDeclaredSize(w, h, int(depth));
    }
    case FileKind::Gif:
        return checkDeclaredSize(le16(head, 6), le16(head, 8), 8);
    case FileKind::Targa: {
        const int bits = int(byteAt(head, 16));
        return checkDeclaredSize(le16(head, 12), le16(head, 14), bits);
    }
    case FileKind::UtahRle: {
        const unsigned channels = byteAt(head, 12);
        if (channels < 1 || channels > 4)
            return QStringLiteral("invalid channel count %1").arg(channels);
        return checkDeclaredSize(le16(head, 6), le16(head, 8), 24);
    }
    case FileKind::Pnm: {
        // "P6 width height maxval": blanks and comments between the numbers.
        std::int64_t numbers[2] = {0, 0};
        int i = 2;
        for (auto& n : numbers) {
            while (i < head.size() && (QByteArray(" \t\r\n").contains(head[i]) || head[i] == '#')) {
                if (head[i] == '#')
                    while (i < head.size() && head[i] != '\n')
                        ++i;
                else
                    ++i;
            }
            if (i >= head.size() || head[i] < '0' || head[i] > '9')
                return QStringLiteral("invalid header");
            while (i < head.size() && head[i] >= '0' && head[i] <= '9' &&
                   n < (std::int64_t(1) << 40))
                n = n * 10 + (head[i++] - '0');
        }
        return checkDeclaredSize(numbers[0], numbers[1], head[1] == '1' || head[1] == '4' ? 1 : 24);
    }
    default:
        return {};
    }
}

// A decoded photo turned as its orientation (1 to 8) says it is shown.
Decoded upright(Decoded decoded, int orientation) {
    if (!decoded.error.isEmpty() || orientation == 1) return decoded;
    QImage turned = uprightPicture(decoded.image, orientation);
    if (turned.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    decoded.image = std::move(turned);
    return decoded;
}

Decoded decode(const SourceFile& file, const QString& path) {
    const QByteArray head = file.readAt(0, 4096);
    const QByteArray tail = file.size() >= 26 ? file.readAt(file.size() - 26, 26) : QByteArray();
    const FileKind kind = sniffFileKind(head, tail, QFileInfo(path).suffix().toLower());
    if (kind == FileKind::Unknown) return Decoded::fail(QStringLiteral("unknown file format"));
    if (kind == FileKind::Bmp || kind == FileKind::HeaderlessDib)
        return readBmp(file, kind == FileKind::HeaderlessDib, readWithQt);
    if (kind == FileKind::Tiff) {
        bool unsupported = false;
        int orientation = 1;
        Decoded decoded = readTiff(path, &unsupported, &orientation);
        if (!unsupported || file.size() > kMaxPictureBytes) return decoded;
        // Layouts libtiff's interfaces do not decode (floating-point samples, 2- and 4-bit RGB,
        // 16-bit palettes, 16-bit CMYK in tiles): GraphicsMagick, which leaves the orientation to
        // us.
        Decoded byMagick = readWithMagick(file.readAll(), "TIFF");
        if (!byMagick.error.isEmpty()) {
            // libtiff's reason says why the page needed GraphicsMagick, GraphicsMagick's why it
            // could not read it either (a damaged page, or its module missing).
            decoded.error += QStringLiteral("; GraphicsMagick: ") + byMagick.error;
            return decoded;
        }
        return upright(std::move(byMagick), orientation);
    }

    if (QString error = checkHeaderSize(kind, head); !error.isEmpty()) return Decoded::fail(error);
    // The remaining decoders read from memory; their files are compressed or small.
    if (file.size() > kMaxPictureBytes)
        return Decoded::fail(QStringLiteral("file larger than 1 GiB"));
    // Non-const: the GraphicsMagick formats hand the bytes over and read them again for a
    // fallback, so a big file is not held beside GraphicsMagick's picture.
    QByteArray data = file.readAll();
    if (data.size() != file.size()) return Decoded::fail(QStringLiteral("read error"));
    switch (kind) {
    case FileKind::Jpeg: {
        // Damaged entropy data, as cameras and cut downloads produce, is decoded as libjpeg
        // recovers it; what it still refuses goes to GraphicsMagick, which recovers from more.
        // A file cut short is refused, as by every reader here, not shown with grey rows: its
        // last scan has no end-of-image marker after it (coded data never holds 0xFF 0xD9).
        const qsizetype lastScan = data.lastIndexOf("\xFF\xDA");
        if (lastScan < 0 || data.indexOf("\xFF\xD9", lastScan) < 0)
            return Decoded::fail(QStringLiteral("the file ends before its last rows"));
        bool cmyk = false;
        Decoded decoded = readJpeg(data, &cmyk);
        if (cmyk) decoded = readWithQt(data, "jpeg");
        if (!decoded.error.isEmpty()) {
            Decoded byMagick = readWithMagick(data, "JPEG");
            if (byMagick.error.isEmpty()) decoded = std::move(byMagick);
        }
        return upright(std::move(decoded), recordedOrientation(data, kind));
    }
    case FileKind::Png:
        return upright(readPng(data), recordedOrientation(data, kind));
    case FileKind::Gif: {
        // Qt reads GIF into true colour; GraphicsMagick keeps the palette.
        Decoded decoded = readWithMagick(std::move(data), "GIF");
        if (decoded.error.isEmpty()) return decoded;
        Decoded byQt = readWithQt(file.readAll(), "gif");
        return byQt.error.isEmpty() ? byQt : decoded;
    }
    case FileKind::WebP: {
        Decoded decoded = upright(readWithQt(data, "webp"), recordedOrientation(data, kind));
        decoded.colourProfile = webpProfile(data);
        return decoded;
    }
    case FileKind::Ico:
    case FileKind::Cur: {
        // Qt reads most icons; GraphicsMagick also reads the 1-bit and grey cursors it refuses.
        Decoded decoded = readWithQt(data, kind == FileKind::Ico ? "ico" : "cur");
        if (decoded.error.isEmpty()) return decoded;
        Decoded byMagick = readWithMagick(data, "ICON");
        if (byMagick.error.isEmpty()) return byMagick;
        // Both refuse a directory whose sizes disagree with the bitmap's own header.
        Decoded ours = readIconBitmap(data);
        return ours.error.isEmpty() ? ours : decoded;
    }
    case FileKind::Pnm: {
        // GraphicsMagick reads every plain and raw variant, with its own scaling of maxval.
        Decoded decoded = readWithMagick(std::move(data), "PNM");
        if (decoded.error.isEmpty()) return decoded;
        Decoded byQt = readWithQt(file.readAll(), "ppm");
        return byQt.error.isEmpty() ? byQt : decoded;
    }
    case FileKind::Pcx:
        return readPcx(data);
    case FileKind::SunRaster: {
        // GraphicsMagick is the reference; our decoder reads what it refuses, and the 24- and
        // 32-bit byte-encoded files, whose red and blue GraphicsMagick swaps.
        if (be32(head, 20) == 2 && be32(head, 12) >= 24) return readSun(data);
        Decoded decoded = readWithMagick(std::move(data), "SUN");
        if (decoded.error.isEmpty()) return decoded;
        Decoded ours = readSun(file.readAll());
        return ours.error.isEmpty() ? ours : decoded;
    }
    case FileKind::PhotoCd:
        return readWithMagick(std::move(data), "PCD");
    case FileKind::Targa: {
        // GraphicsMagick keeps palettes; Qt's plugin reads some it refuses; our decoder reads
        // the grey files with alpha that both refuse.
        // True colour, what photos are stored as: straight into the rows.
        const unsigned depth = byteAt(head, 16), alphaBits = byteAt(head, 17) & 0x0F;
        if ((byteAt(head, 2) == 2 || byteAt(head, 2) == 10) &&
            (depth == 24 || (depth == 32 && alphaBits == 8))) {
            Decoded ours = readTargaTrueColour(data);
            if (ours.error.isEmpty()) return ours;
        }
        Decoded decoded = readWithMagick(std::move(data), "TGA");
        if (decoded.error.isEmpty()) return decoded;
        const QByteArray again = file.readAll();
        Decoded byQt = readWithQt(again, "tga");
        if (byQt.error.isEmpty()) return byQt;
        Decoded ours = readTargaGrey(again);
        return ours.error.isEmpty() ? ours : decoded;
    }
    case FileKind::UtahRle:
        return readWithMagick(std::move(data), "RLE");
    case FileKind::GemImg:
        return readGem(data);
    case FileKind::Heif:
        return readPhoneFormat(PhoneFormat::Heif, data);
    case FileKind::Avif:
        return readPhoneFormat(PhoneFormat::Avif, data);
    case FileKind::Jxl:
        return readPhoneFormat(PhoneFormat::Jxl, data);
    default:
        return Decoded::fail(QStringLiteral("unknown file format"));
    }
}

} // namespace

DibHandle ReadFileIntoDIB(const QString& path) {
    if (path.isEmpty()) {
        reportFailure("ReadFileIntoDIB", path, QStringLiteral("empty file name"));
        return 0;
    }
    const SourceFile file(path);
    if (!file.isOpen()) {
        reportFailure("ReadFileIntoDIB", path, file.openError());
        return 0;
    }
    Decoded result = decode(file, path);
    if (!result.error.isEmpty() || result.image.isNull()) {
        reportFailure("ReadFileIntoDIB", path,
                      result.error.isEmpty() ? QStringLiteral("cannot decode the file")
                                             : result.error);
        return 0;
    }
    // The store holds sRGB: a picture whose file gives its colours in another profile is
    // converted; one whose profile cannot be used opens as it is, and ilerr.out says why.
    if (QString why = ConvertToSrgb(result.image, result.colourProfile); !why.isEmpty())
        result.warnings.append(QStringLiteral("colours left as they are: ") + why);
    // A picture decoded past damaged data opens, and ilerr.out says what was recovered from.
    for (const QString& warning : result.warnings)
        reportFailure("ReadFileIntoDIB", path, QStringLiteral("read with a warning: ") + warning);
    const DibHandle handle = registerPicture(std::move(result.image));
    if (handle == 0) reportFailure("ReadFileIntoDIB", path, QStringLiteral("no handle left"));
    return handle;
}

} // namespace imaging
