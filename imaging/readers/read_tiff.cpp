/*
 * Decodes one TIFF page through libtiff into the picture store. readTiff opens the file with a
 * memory cap and with handlers that keep only the first libtiff error in a Messages record. It
 * reads and bounds the tags, and checks that every strip or tile lies inside the file before any
 * pixels are allocated. It then picks a decoder: scan lines for palette and grey, contiguous RGB,
 * and 8- or 16-bit CMYK, or libtiff's RGBA interface for the rest. Decoders return rows as stored;
 * readTiff attaches the colour profile unless colours came from inks, and turns the picture
 * upright by its orientation tag.
 */
#include "read_tiff.h"

#include "imaging/colour_profile.h"
#include "imaging/picture_memory.h"
#include "imaging/pixel_store.h"
#include "imaging/tiff_messages.h"
#include "orientation.h"

#include <QFile>
#include <QFileInfo>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace imaging::readers {

namespace {

// Filled by keepFirstTiffError, which readTiff installs, so that failure can report libtiff's own
// reason instead of a generic one.
struct Messages {
    QString firstError;
};

struct TiffCloser {
    // Deleter for TiffPtr, so every early return closes the file.
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// 16-bit samples scaled down and truncated, as GraphicsMagick brings them to 8 bits.
uchar to8(std::uint16_t v) {
    // Dividing by 257 maps 65535 to 255, 32896 to 128, and anything below 257 to 0.
    return uchar(v / 257u);
}

QString failure(const Messages& m, const char* fallback) {
    return m.firstError.isEmpty() ? QString::fromLatin1(fallback) : m.firstError;
}

// Palette and grey pages of 1 to 16 bits with one sample per pixel, read scan line by scan line
// into a one-bit or indexed picture; unsupported is set for palettes deeper than 8 bits.
Decoded readPaletteOrGrey(TIFF* tif, Messages& m, std::uint32_t w, std::uint32_t h,
                          std::uint16_t bps, std::uint16_t photometric, bool* unsupported) {
    QVector<QRgb> palette;
    if (photometric == PHOTOMETRIC_PALETTE) {
        if (bps > 8) {
            if (unsupported) *unsupported = true;
            return Decoded::fail(QStringLiteral("%1-bit palette not supported").arg(bps));
        }
        std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b)
            return Decoded::fail(QStringLiteral("palette page without a colour map"));
        // A palette page indexes 2^bps entries, so 8 bits read 256 entries from each of the three
        // channel arrays.
        const int count = 1 << bps;
        // Some writers store 8-bit values in the 16-bit colour map.
        bool eightBit = true;
        // Values are taken as 8-bit only when every entry of every channel is at most 255; a
        // single entry above that, such as 65535, sends the whole map through to8.
        for (int i = 0; i < count; ++i)
            if (r[i] > 255 || g[i] > 255 || b[i] > 255) eightBit = false;
        palette.resize(count);
        for (int i = 0; i < count; ++i)
            palette[i] = eightBit ? qRgb(r[i], g[i], b[i]) : qRgb(to8(r[i]), to8(g[i]), to8(b[i]));
    } else {
        // 16-bit grey is scaled to 8 bits below, so it shares the 256-level palette; shallower
        // grey gets one entry per level, reversed for min-is-white so that 0 is white.
        palette = greyPalette(bps >= 8 ? 256 : 1 << bps);
        if (photometric == PHOTOMETRIC_MINISWHITE) std::reverse(palette.begin(), palette.end());
    }
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    // The fewest bytes a row of w samples can fill: w = 10 at 2 bits gives (20 + 7) / 8 = 3.
    const std::int64_t minimum = (std::int64_t(w) * bps + 7) / 8;
    if (lineSize < minimum) return Decoded::fail(failure(m, "invalid scanline size"));
    // Rows far longer than their samples need are refused; the buffer is sized from lineSize
    // because TIFFReadScanline writes a whole scan line into it.
    if (lineSize > minimum + 16)
        return Decoded::fail(QStringLiteral("invalid scanline size %1").arg(lineSize));
    std::vector<uchar> line(static_cast<size_t>(lineSize));
    const bool mono = bps == 1;
    QImage image =
        allocatePixels(int(w), int(h), mono ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    for (std::uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return Decoded::fail(QStringLiteral("row %1: %2").arg(y).arg(failure(m, "read error")));
        uchar* dst = image.scanLine(int(y));
        const uchar* src = line.data();
        switch (bps) {
        case 1:
            // Format_Mono keeps the leftmost pixel in the high bit, the same order the 2- and
            // 4-bit cases below assume, so the row copies byte for byte.
            std::memcpy(dst, src, size_t(minimum));
            break;
        case 2:
            for (std::uint32_t x = 0; x < w; ++x)
                dst[x] = (src[x >> 2] >> (6 - 2 * (x & 3))) & 3;
            break;
        case 4:
            for (std::uint32_t x = 0; x < w; ++x)
                dst[x] = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
            break;
        case 8:
            std::memcpy(dst, src, w);
            break;
        case 16: {
            // Each sample is reduced to the index of its level in the 256-entry palette.
            const auto* s16 = reinterpret_cast<const std::uint16_t*>(src);
            for (std::uint32_t x = 0; x < w; ++x)
                dst[x] = to8(s16[x]);
            break;
        }
        }
    }
    // The one-bit picture takes its two-entry palette directly; deeper pages go through
    // finishPalettePicture with theirs.
    if (mono) {
        image.setColorTable(palette);
        return Decoded::ok(image);
    }
    return Decoded::ok(finishPalettePicture(image, palette));
}

// A colour channel laid on white by its alpha (255 opaque): premultiplied (associated) colours
// have white's share added, the others are blended, rounded to the nearest.
inline uchar onWhite(unsigned c, unsigned alpha, bool premultiplied) {
    // Premultiplied: c = 50 at alpha 128 gives 50 + 127 = 177. Straight: c = 100 at alpha 128
    // gives (12800 + 32385 + 127) / 255 = 177. At alpha 255 both forms return c unchanged.
    if (premultiplied) return uchar(std::min(255u, c + 255u - alpha));
    return uchar((c * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

// Contiguous RGB of 8 or 16 bits with three or more samples per pixel, written into the store's
// blue-green-red rows; a fourth sample declared as alpha lays the pixel on white.
Decoded readRgbStrips(TIFF* tif, Messages& m, std::uint32_t w, std::uint32_t h, std::uint16_t bps,
                      std::uint16_t spp) {
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    // Alpha is looked for only in the fourth sample, the first extra one, and only when the file
    // declares extra samples.
    const bool extra = spp >= 4 &&
                       TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) &&
                       extraCount >= 1 && extraTypes;
    const bool associated = extra && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    // Transparent parts are shown on white; an extra sample of no stated meaning is not alpha.
    const bool alpha = associated || (extra && extraTypes[0] == EXTRASAMPLE_UNASSALPHA);
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    // Every pixel reads spp samples, so the scan line must hold at least that many; more than 16
    // bytes of slack is refused as well.
    if (lineSize < std::int64_t(w) * spp * (bps / 8))
        return Decoded::fail(failure(m, "invalid scanline size"));
    if (lineSize > std::int64_t(w) * spp * (bps / 8) + 16)
        return Decoded::fail(QStringLiteral("invalid scanline size %1").arg(lineSize));
    std::vector<uchar> line(static_cast<size_t>(lineSize));
    QImage image = allocatePixels(int(w), int(h), QImage::Format_BGR888);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    for (std::uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return Decoded::fail(QStringLiteral("row %1: %2").arg(y).arg(failure(m, "read error")));
        uchar* d = image.scanLine(int(y));
        if (bps == 8) {
            const uchar* s = line.data();
            if (alpha) {
                for (std::uint32_t x = 0; x < w; ++x, s += spp, d += 3)
                    d[0] = onWhite(s[2], s[3], associated), d[1] = onWhite(s[1], s[3], associated),
                    d[2] = onWhite(s[0], s[3], associated);
            } else {
                for (std::uint32_t x = 0; x < w; ++x, s += spp, d += 3)
                    d[0] = s[2], d[1] = s[1], d[2] = s[0];
            }
        } else {
            const auto* s = reinterpret_cast<const std::uint16_t*>(line.data());
            for (std::uint32_t x = 0; x < w; ++x, s += spp, d += 3) {
                const unsigned a = alpha ? to8(s[3]) : 255u;
                d[0] = onWhite(to8(s[2]), a, associated), d[1] = onWhite(to8(s[1]), a, associated),
                d[2] = onWhite(to8(s[0]), a, associated);
            }
        }
    }
    return Decoded::ok(image);
}

// 8-bit CMYK with its profile: the inks of every row, then sRGB through the profile.
Decoded readCmykStrips(TIFF* tif, Messages& m, std::uint32_t w, std::uint32_t h,
                       const QByteArray& profile) {
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    // Exactly four bytes per pixel, because the rows are handed on as one block with lineSize as
    // the stride.
    if (lineSize != std::int64_t(w) * 4)
        return Decoded::fail(QStringLiteral("invalid scanline size %1").arg(lineSize));
    // 32 bits per pixel bound the ink buffer, which holds the whole page before conversion.
    if (QString error = checkDeclaredSize(w, h, 32); !error.isEmpty()) return Decoded::fail(error);
    std::vector<uchar> inks;
    try {
        inks.resize(std::size_t(lineSize) * h);
    } catch (const std::bad_alloc&) {
        return Decoded::fail(QStringLiteral("out of memory"));
    }
    for (std::uint32_t y = 0; y < h; ++y)
        if (TIFFReadScanline(tif, inks.data() + std::size_t(lineSize) * y, y, 0) < 0)
            return Decoded::fail(QStringLiteral("row %1: %2").arg(y).arg(failure(m, "read error")));
    QString reason;
    QImage picture = CmykToSrgb(inks.data(), lineSize, int(w), int(h), profile, false, &reason);
    // The profile: prefix marks a conversion failure, which readTiff answers by decoding through
    // libtiff's RGBA interface.
    if (picture.isNull()) return Decoded::fail(QStringLiteral("profile: ") + reason);
    return Decoded::ok(picture);
}

// A 16-bit ink and black brought to an 8-bit colour as GraphicsMagick brought them, which showed
// these pages before: (1 - ink) x (1 - black) at 16 bits, rounded, then truncated to 8 bits.
inline uchar inkToColour(unsigned ink, unsigned black) {
    // No ink and no black give (65535 x 65535 + 32767) / 65535 = 65535, then / 257 = 255, which is
    // white; full black gives 0 whatever the ink.
    return uchar(((65535u - ink) * (65535u - black) + 32767u) / 65535u / 257u);
}

// 16-bit CMYK, its four inks together or each in planes of its own, row by row into the store:
// contiguous rows through libtiff's scan lines; planes strip by strip, the four strips of a band
// of rows side by side. A profile is not applied, as GraphicsMagick applied none at 16 bits.
Decoded readCmyk16Strips(TIFF* tif, Messages& m, std::uint32_t w, std::uint32_t h,
                         bool separatePlanes) {
    const std::int64_t planeRow = std::int64_t(w) * 2;
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    // A separate-plane scan line holds one ink at two bytes per pixel; a contiguous one holds all
    // four inks.
    if (lineSize != (separatePlanes ? planeRow : planeRow * 4))
        return Decoded::fail(QStringLiteral("invalid scanline size %1").arg(lineSize));
    std::uint32_t rowsPerStrip = h;
    if (separatePlanes) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        // Clamped into 1 to h, so a missing or oversized value still gives a band between one row
        // and the whole page.
        rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, h);
    }
    // One scan line; or, for planes, one strip of each ink.
    const std::int64_t bandBytes = separatePlanes ? planeRow * rowsPerStrip : lineSize;
    // The four strips of a band are held at once, so four bands must fit under the picture limit.
    if (bandBytes * 4 > kMaxPictureBytes)
        return Decoded::fail(QStringLiteral("strips of %1 bytes").arg(bandBytes));
    std::vector<std::uint16_t> band;
    try {
        // Sized in 16-bit samples, with one plane's share of the band per ink, laid side by side.
        band.resize(std::size_t(bandBytes / 2) * (separatePlanes ? 4 : 1));
    } catch (const std::bad_alloc&) {
        return Decoded::fail(QStringLiteral("out of memory"));
    }
    QImage image = allocatePixels(int(w), int(h), QImage::Format_BGR888);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    const auto rowFailed = [&m](std::uint32_t y) {
        return Decoded::fail(QStringLiteral("row %1: %2").arg(y).arg(failure(m, "read error")));
    };

    if (!separatePlanes) {
        for (std::uint32_t y = 0; y < h; ++y) {
            if (TIFFReadScanline(tif, band.data(), y, 0) < 0) return rowFailed(y);
            const std::uint16_t* s = band.data();
            uchar* d = image.scanLine(int(y));
            for (std::uint32_t x = 0; x < w; ++x, s += 4, d += 3)
                d[0] = inkToColour(s[2], s[3]), d[1] = inkToColour(s[1], s[3]),
                d[2] = inkToColour(s[0], s[3]);
        }
        return Decoded::ok(image);
    }
    // Strips of a plane are numbered after all strips of earlier planes, so strip s of ink p is s
    // + p x stripsPerPlane. With h = 100 and 32 rows per strip there are 4 strips per plane, and
    // the last holds 4 rows.
    const std::uint32_t stripsPerPlane = (h + rowsPerStrip - 1) / rowsPerStrip;
    const std::size_t planeSamples = std::size_t(bandBytes / 2);
    for (std::uint32_t strip = 0; strip < stripsPerPlane; ++strip) {
        const std::uint32_t top = strip * rowsPerStrip, rows = std::min(rowsPerStrip, h - top);
        const tmsize_t wanted = tmsize_t(planeRow) * rows;
        // A strip that decodes to fewer bytes than its rows need fails the band, and the failure
        // names the band's top row.
        for (std::uint32_t ink = 0; ink < 4; ++ink)
            if (TIFFReadEncodedStrip(tif, strip + ink * stripsPerPlane,
                                     band.data() + ink * planeSamples, wanted) < wanted)
                return rowFailed(top);
        for (std::uint32_t r = 0; r < rows; ++r) {
            // Row r of each plane starts r x w samples into that plane's block; the magenta,
            // yellow and black blocks follow one another at planeSamples apart.
            const std::uint16_t* c = band.data() + std::size_t(r) * w;
            const std::uint16_t *mg = c + planeSamples, *yl = mg + planeSamples,
                                *k = yl + planeSamples;
            uchar* d = image.scanLine(int(top + r));
            for (std::uint32_t x = 0; x < w; ++x, d += 3)
                d[0] = inkToColour(yl[x], k[x]), d[1] = inkToColour(mg[x], k[x]),
                d[2] = inkToColour(c[x], k[x]);
        }
    }
    return Decoded::ok(image);
}

Decoded readRgba(TIFF* tif, Messages& m, std::uint32_t w, std::uint32_t h,
                 std::uint16_t orientation, bool* unsupported) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message)) {
        // The layout, not the data, is refused, and unsupported tells the caller so.
        if (unsupported) *unsupported = true;
        return Decoded::fail(message[0] ? QString::fromLocal8Bit(message)
                                        : failure(m, "unsupported layout"));
    }
    if (std::int64_t(w) * h * 4 > kMaxPictureBytes)
        return Decoded::fail(
            QStringLiteral("picture of %1 x %2 pixels needs more than 1 GiB").arg(w).arg(h));
    std::vector<std::uint32_t> raster;
    try {
        raster.resize(size_t(w) * h);
    } catch (const std::bad_alloc&) {
        return Decoded::fail(QStringLiteral("out of memory"));
    }
    // Stop at the first damaged strip or tile: a page decoded in part is not reported as read.
    // The rows as stored (the page's own orientation asked for): every path turns the page
    // upright the same way afterwards.
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), orientation, 1)) {
        // The interface accepts some layouts it then cannot decode (2- and 4-bit RGB, 16-bit
        // CMYK): those are unsupported, not damaged.
        if (unsupported && m.firstError.contains(QLatin1String("can not handle")))
            *unsupported = true;
        return Decoded::fail(failure(m, "cannot decode the page"));
    }
    QImage image = allocatePixels(int(w), int(h), QImage::Format_BGR888);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    for (std::uint32_t y = 0; y < h; ++y) {
        // libtiff packs each pixel with red in the low byte up to alpha in the high one; TIFFGetR
        // and its companions take them apart.
        const std::uint32_t* s = raster.data() + size_t(y) * w;
        uchar* d = image.scanLine(int(y));
        for (std::uint32_t x = 0; x < w; ++x, d += 3)
            // libtiff hands alpha premultiplied, whichever way the file stores it.
            d[0] = onWhite(TIFFGetB(s[x]), TIFFGetA(s[x]), true),
            d[1] = onWhite(TIFFGetG(s[x]), TIFFGetA(s[x]), true),
            d[2] = onWhite(TIFFGetR(s[x]), TIFFGetA(s[x]), true);
    }
    return Decoded::ok(image);
}

// The strips (or tiles) must all be there, inside the file, and, when stored uncompressed, hold
// every row they stand for. Checked before any pixel is allocated, so a file whose height was
// inflated, or that was cut short, is refused with the reason instead of decoded in part.
QString checkStrips(TIFF* tif, std::int64_t fileSize, bool uncompressed) {
    const bool tiled = TIFFIsTiled(tif);
    const std::uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    const char* what = tiled ? "tile" : "strip";
    if (count == 0) return QStringLiteral("no %1s").arg(QLatin1String(what));
    std::uint32_t h = 0, rowsPerStrip = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // This is zero for tiles or when rows per strip is zero, so every strip is then measured as
    // the first of its plane.
    const std::uint32_t stripsPerPlane =
        tiled || rowsPerStrip == 0
            ? 0
            : std::uint32_t((std::uint64_t(h) + rowsPerStrip - 1) / rowsPerStrip);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tif, i);
        const std::uint64_t bytes = TIFFGetStrileByteCount(tif, i);
        if (offset == 0 || bytes == 0)
            return QStringLiteral("%1 %2 is missing").arg(QLatin1String(what)).arg(i);
        // Written so that offset + bytes cannot overflow: bytes is compared with the room left
        // after offset, so offset 900 with 200 bytes in a file of 1000 fails.
        if (offset > std::uint64_t(fileSize) || bytes > std::uint64_t(fileSize) - offset)
            return QStringLiteral("%1 %2 lies past the end of the file")
                .arg(QLatin1String(what))
                .arg(i);
        // Compressed strips may be any length, so only uncompressed ones are measured against
        // their rows.
        if (!uncompressed) continue;
        tmsize_t needed = 0;
        if (tiled) {
            needed = TIFFTileSize(tif);
        } else {
            // The last strip of each plane holds only the rows left.
            const std::uint32_t index = stripsPerPlane ? i % stripsPerPlane : 0;
            const std::uint64_t first = std::uint64_t(index) * rowsPerStrip;
            const std::uint32_t rows =
                first >= h ? 0 : std::uint32_t(std::min<std::uint64_t>(rowsPerStrip, h - first));
            needed = TIFFVStripSize(tif, rows);
        }
        if (needed > 0 && bytes < std::uint64_t(needed))
            return QStringLiteral("%1 %2 holds %3 bytes of the %4 its rows need")
                .arg(QLatin1String(what))
                .arg(i)
                .arg(bytes)
                .arg(needed);
    }
    return {};
}

} // namespace

Decoded readTiff(const QString& path, bool* unsupportedLayout, int* orientationOut) {
    Messages messages;
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    // libtiff refuses any single allocation above the picture limit, so a tag claiming huge sizes
    // fails inside libtiff instead of allocating.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(kMaxPictureBytes));
    // messages is declared before tif, so it outlives the handle whose errors keepFirstTiffError
    // writes into it.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepFirstTiffError, &messages.firstError);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreTiffWarning, nullptr);
    // Mode "rm" opens the file for reading without memory-mapping it.
    TiffPtr tif(TIFFOpenExt(QFile::encodeName(path).constData(), "rm", options.get()));
    if (!tif) return Decoded::fail(failure(messages, "not a valid TIFF file"));

    std::uint32_t w = 0, h = 0;
    std::uint16_t bps = 1, spp = 1, photometric = 0, planar = PLANARCONFIG_CONTIG,
                  format = SAMPLEFORMAT_UINT;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLEFORMAT, &format);
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    // Values outside the eight defined orientations fall back to top-left, so uprightPicture and
    // orientationOut only ever see one of the eight.
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
        orientation = ORIENTATION_TOPLEFT;
    if (orientationOut) *orientationOut = orientation;
    if (!TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    QByteArray profile;
    std::uint32_t profileLength = 0;
    void* profileData = nullptr;
    if (TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &profileLength, &profileData) &&
        profileData != nullptr && profileLength > 0)
        profile = QByteArray(static_cast<const char*>(profileData), qsizetype(profileLength));
    std::uint16_t inkSet = INKSET_CMYK;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_INKSET, &inkSet);
    // A row buffer holds every sample of a row: the sample count and size are bounded first.
    if (spp < 1 || spp > 16)
        return Decoded::fail(QStringLiteral("invalid sample count %1").arg(spp));
    if (bps < 1 || bps > 64)
        return Decoded::fail(QStringLiteral("invalid bits per sample %1").arg(bps));
    // The store's bits per pixel passed to checkDeclaredSize: 1 for bilevel, 8 for one sample of
    // up to 8 bits, and 24 otherwise.
    const int storeBits = spp == 1 && bps == 1 ? 1 : spp == 1 && bps <= 8 ? 8 : 24;
    if (QString error = checkDeclaredSize(w, h, storeBits); !error.isEmpty())
        return Decoded::fail(error);

    const bool stripped = !TIFFIsTiled(tif.get());
    const bool integer = format == SAMPLEFORMAT_UINT;
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    // Runs before any decoder allocates pixels; the file size comes from the path, not from
    // libtiff.
    if (QString error =
            checkStrips(tif.get(), QFileInfo(path).size(), compression == COMPRESSION_NONE);
        !error.isEmpty())
        return Decoded::fail(error);
    // JPEG-coded pages never take the scan-line paths below; they fall through to readRgba or to
    // the 16-bit grey refusal.
    const bool simpleCoding = compression != COMPRESSION_OJPEG && compression != COMPRESSION_JPEG;
    Decoded decoded;
    // Branches are tried in order; each scan-line path needs strips, unsigned integers and a
    // coding other than JPEG, and a page matching none is decoded by readRgba.
    if (stripped && integer && simpleCoding && spp == 1 &&
        (bps == 1 || bps == 2 || bps == 4 || bps == 8 || bps == 16) &&
        (photometric == PHOTOMETRIC_PALETTE || photometric == PHOTOMETRIC_MINISBLACK ||
         photometric == PHOTOMETRIC_MINISWHITE))
        decoded = readPaletteOrGrey(tif.get(), messages, w, h, bps, photometric, unsupportedLayout);
    else if (stripped && integer && simpleCoding && photometric == PHOTOMETRIC_RGB &&
             planar == PLANARCONFIG_CONTIG && spp >= 3 && (bps == 8 || bps == 16))
        decoded = readRgbStrips(tif.get(), messages, w, h, bps, spp);
    else if (stripped && integer && simpleCoding && photometric == PHOTOMETRIC_SEPARATED &&
             inkSet == INKSET_CMYK && planar == PLANARCONFIG_CONTIG && spp == 4 && bps == 8 &&
             !profile.isEmpty()) {
        // Eight-bit contiguous CMYK with an embedded profile goes through that profile; without
        // one it falls through to readRgba.
        decoded = readCmykStrips(tif.get(), messages, w, h, profile);
        // A profile that cannot be used: the inks as libtiff turns them into colours.
        if (decoded.error.startsWith(QLatin1String("profile: ")))
            decoded = readRgba(tif.get(), messages, w, h, orientation, unsupportedLayout);
    } else if (stripped && integer && simpleCoding && photometric == PHOTOMETRIC_SEPARATED &&
               inkSet == INKSET_CMYK && spp == 4 && bps == 16) {
        // libtiff's RGBA interface turns only 8-bit inks into colours.
        decoded = readCmyk16Strips(tif.get(), messages, w, h, planar == PLANARCONFIG_SEPARATE);
    } else if ((photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
               spp >= 2 && bps == 16) {
        // libtiff's RGBA interface drops the alpha of 16-bit grey: GraphicsMagick keeps it.
        if (unsupportedLayout) *unsupportedLayout = true;
        // Only 16-bit grey with extra samples is refused here, and it is marked unsupported rather
        // than damaged.
        decoded = Decoded::fail(QStringLiteral("16-bit grey with extra samples not supported"));
    } else
        decoded = readRgba(tif.get(), messages, w, h, orientation, unsupportedLayout);
    // Inks are turned into colours above (through their profile, or by libtiff without it).
    if (photometric != PHOTOMETRIC_SEPARATED) decoded.colourProfile = profile;
    // Failures and top-left pages are returned as they are; other pages are turned upright into a
    // new picture, whose allocation may fail.
    if (!decoded.error.isEmpty() || orientation == ORIENTATION_TOPLEFT) return decoded;
    QImage upright = uprightPicture(decoded.image, orientation);
    if (upright.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    decoded.image = std::move(upright);
    return decoded;
}

} // namespace imaging::readers
