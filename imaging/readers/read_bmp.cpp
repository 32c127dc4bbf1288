/*
 * Decodes BMP and DIB files in a fixed sequence. parseHeader reads the file header (or skips it
 * for a headerless DIB) and the info header into a Header. readBmp then picks up bit-field masks
 * that follow a 40-byte header, hands an embedded JPEG or PNG stream to the caller's decoder, and
 * reads the palette of pictures of 8 bits or fewer. For a headerless DIB, reading the palette also
 * fixes where the pixels start. After checking the pixel offset, readBmp dispatches: RLE data goes
 * to readRle; uncompressed 1-, 8- and 24-bit rows are read straight into the scan lines by
 * readDirect; 2- and 4-bit rows go to readUnpacked; 16- and 32-bit pixels go to readFields.
 * storeRow maps file rows, which are bottom-up unless the height was negative, to picture rows.
 */
#include "read_bmp.h"

#include "imaging/picture_memory.h"

#include <QVector>

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace imaging::readers {

namespace {

// These are the info header's compression codes. OS/2 2.x headers give 3 and 4 other meanings,
// which parseHeader rejects.
enum Compression : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiJpeg = 4,
    BiPng = 5,
    BiAlphaBitfields = 6,
};

// Little-endian readers. Each byte is promoted to int before shifting, so nothing overflows.
std::uint32_t le16(const uchar* p) {
    return p[0] | p[1] << 8;
}
std::uint32_t le32(const uchar* p) {
    return le16(p) | le16(p + 2) << 16;
}
// Widths and heights are signed; a negative height marks a top-down bitmap.
std::int32_t sle32(const uchar* p) {
    return std::int32_t(le32(p));
}

// parseHeader fills this. readBmp and readPalette may later move pixelsAt and set masks.
struct Header {
    std::int64_t infoAt = 0;   // where the info header starts
    std::int64_t pixelsAt = 0; // where the pixel data starts
    std::uint32_t infoSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // positive; topDown tells the row order
    bool topDown = false;
    unsigned bits = 0;
    std::uint32_t compression = BiRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    bool os2 = false;                      // 12-byte core header or OS/2 2.x header
    bool hasPixelOffset = true;            // false for a headerless DIB
};

// One bit-field channel brought to 8 bits by scaling its range to 0..255, rounded (5 bits:
// v * 255 / 31), as the reference renderings of the BMP test suite do.
struct Channel {
    unsigned shift = 0;
    unsigned width = 0;
    std::uint32_t mask = 0;

    // shift is the position of the mask's lowest set bit, and width is the span up to its highest
    // set bit. For 0x03E0 that gives shift 5 and width 5. A mask with gaps is read as its whole
    // span.
    explicit Channel(std::uint32_t m) : mask(m) {
        if (m == 0) return;
        shift = unsigned(std::countr_zero(m));
        width = 32u - unsigned(std::countl_zero(m >> shift));
    }
    // The arithmetic is done in 64 bits because a 32-bit-wide channel times 255 would overflow.
    // For example, with width 5 (max 31) and v = 16: (4080 + 15) / 31 = 132. A zero mask yields 0.
    uchar operator()(std::uint32_t pixel) const {
        if (width == 0) return 0;
        const std::uint64_t v = (pixel & mask) >> shift;
        const std::uint64_t max = (std::uint64_t(1) << width) - 1;
        return uchar((v * 255 + max / 2) / max);
    }
};

// Returns an empty string on success, otherwise the reason for refusal.
QString parseHeader(const SourceFile& file, bool headerless, Header& h) {
    std::int64_t base = 0;
    if (!headerless) {
        uchar fh[28];
        if (!file.readExact(0, fh, 14)) return QStringLiteral("truncated file header");
        // In a bitmap array, the first embedded file header replaces the outer one, so pixelsAt is
        // read from it and the info header starts at 28.
        if (fh[0] == 'B' && fh[1] == 'A') {
            // An OS/2 bitmap array: the first bitmap's file header follows at 14, and its
            // offsets count from the start of the file.
            if (!file.readExact(14, fh, 14) || fh[0] != 'B' || fh[1] != 'M')
                return QStringLiteral("bitmap array without a bitmap");
            base = 14;
        }
        // The pixel data offset sits at byte 10 of the file header.
        h.pixelsAt = le32(fh + 10);
        h.infoAt = base + 14;
    } else {
        h.hasPixelOffset = false;
        h.infoAt = 0;
    }
    uchar info[124] = {};
    if (!file.readExact(h.infoAt, info, 4)) return QStringLiteral("truncated info header");
    h.infoSize = le32(info);
    const std::uint32_t s = h.infoSize;
    // The accepted sizes are 12 (core), 16 and 64 (OS/2 2.x), and 40, 52, 56, 108 and 124 (the
    // Windows variants).
    if (s != 12 && s != 16 && s != 40 && s != 52 && s != 56 && s != 64 && s != 108 && s != 124)
        return QStringLiteral("unknown info header size %1").arg(s);
    if (!file.readExact(h.infoAt, info, s)) return QStringLiteral("truncated info header");
    std::uint32_t planes;
    // The core header stores unsigned 16-bit dimensions, so it can never be top-down.
    if (s == 12) {
        h.os2 = true;
        h.width = le16(info + 4);
        h.height = le16(info + 6);
        planes = le16(info + 8);
        h.bits = le16(info + 10);
    } else {
        h.os2 = s == 16 || s == 64;
        h.width = sle32(info + 4);
        const std::int32_t height = sle32(info + 8);
        // INT32_MIN has no positive 32-bit counterpart, so that height is refused.
        if (height == std::numeric_limits<std::int32_t>::min())
            return QStringLiteral("invalid height");
        h.topDown = height < 0;
        h.height = height < 0 ? -std::int64_t(height) : height;
        planes = le16(info + 12);
        h.bits = le16(info + 14);
        // A 16-byte OS/2 header stops before the compression and colour count, so they keep their
        // defaults (BiRgb, 0). Masks are read here only when the header itself is long enough to
        // hold them.
        if (s >= 20) h.compression = le32(info + 16);
        if (s >= 36) h.colorsUsed = le32(info + 32);
        if (s >= 52) {
            h.masks[0] = le32(info + 40);
            h.masks[1] = le32(info + 44);
            h.masks[2] = le32(info + 48);
        }
        if (s >= 56) h.masks[3] = le32(info + 52);
    }
    if (planes != 1) return QStringLiteral("invalid plane count %1").arg(planes);
    if (h.os2 && s != 12) {
        // OS/2 2.x numbers its own compressions: 3 is Huffman 1D, 4 is 24-bit RLE.
        if (h.compression == 3) return QStringLiteral("OS/2 Huffman compression not supported");
        if (h.compression == 4) return QStringLiteral("OS/2 24-bit RLE not supported");
    }
    switch (h.bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    // A bit count of 0 is allowed only when the pixels are an embedded JPEG or PNG stream.
    case 0:
        if (h.compression == BiJpeg || h.compression == BiPng) break;
        [[fallthrough]];
    default:
        return QStringLiteral("invalid bit count %1").arg(h.bits);
    }
    switch (h.compression) {
    case BiRgb:
        break;
    case BiRle8:
        if (h.bits != 8) return QStringLiteral("RLE8 with %1 bits per pixel").arg(h.bits);
        break;
    case BiRle4:
        if (h.bits != 4) return QStringLiteral("RLE4 with %1 bits per pixel").arg(h.bits);
        break;
    case BiBitfields:
    case BiAlphaBitfields:
        if (h.bits != 16 && h.bits != 32)
            return QStringLiteral("bit fields with %1 bits per pixel").arg(h.bits);
        break;
    case BiJpeg:
    case BiPng:
        break;
    default:
        return QStringLiteral("unknown compression %1").arg(h.compression);
    }
    // RLE data is always laid out bottom-up, so a negative height cannot go with it.
    if ((h.compression == BiRle4 || h.compression == BiRle8) && h.topDown)
        return QStringLiteral("top-down bitmap with RLE compression");
    return {};
}

// Reads the colour table; entries are 3 bytes after a 12-byte header, else 4.
QString readPalette(const SourceFile& file, Header& h, std::int64_t tableAt,
                    QVector<QRgb>& palette) {
    const int entrySize = h.infoSize == 12 ? 3 : 4;
    // With colorsUsed 0, an 8-bit picture gets 256 entries; a colorsUsed of 300 is clamped to 256.
    const std::int64_t maxEntries = std::int64_t(1) << h.bits;
    std::int64_t count =
        h.colorsUsed == 0 ? maxEntries : std::min<std::int64_t>(h.colorsUsed, maxEntries);
    // For example, 64 bytes between the table and the pixels with 4-byte entries allow at most 16
    // entries. When pixelsAt does not lie past the table, readBmp's offset check refuses the file
    // later.
    if (h.hasPixelOffset && h.pixelsAt > tableAt) {
        // A table may be shorter than its nominal size; it never runs into the pixels.
        count = std::min(count, (h.pixelsAt - tableAt) / entrySize);
    }
    if (count <= 0) return QStringLiteral("empty palette");
    const QByteArray table = file.readAt(tableAt, count * entrySize);
    if (table.size() < count * entrySize) return QStringLiteral("truncated palette");
    palette.resize(count);
    const auto* p = reinterpret_cast<const uchar*>(table.constData());
    for (std::int64_t i = 0; i < count; ++i, p += entrySize)
        palette[i] = qRgb(p[2], p[1], p[0]);
    // A headerless DIB has no pixel offset, so its pixels start right after the table.
    if (!h.hasPixelOffset) h.pixelsAt = tableAt + count * entrySize;
    return {};
}

// Unpacks rows of 1, 2, 4 or 8 bits into 8-bit indices.
void unpackRow(const uchar* src, uchar* dst, int width, unsigned bits) {
    // The leftmost pixel is in the high bits. With 4 bits, the byte 0xAB gives 0xA at x = 0 and
    // 0xB at x = 1.
    switch (bits) {
    case 8:
        std::memcpy(dst, src, width);
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            dst[x] = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
        break;
    case 2:
        for (int x = 0; x < width; ++x)
            dst[x] = (src[x >> 2] >> (6 - 2 * (x & 3))) & 0x03;
        break;
    case 1:
        for (int x = 0; x < width; ++x)
            dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 0x01;
        break;
    }
}

// Bottom-up files store the last picture row first. With height 10, file row 0 becomes picture row
// 9.
int storeRow(const Header& h, int fileRow) {
    return h.topDown ? fileRow : int(h.height) - 1 - fileRow;
}

// Uncompressed 1- and 8-bit bitmaps and 24-bit ones: the file's rows are the picture's rows.
Decoded readDirect(const SourceFile& file, const Header& h, std::int64_t rowBytes,
                   QImage::Format format, const QVector<QRgb>& palette) {
    // Each of these formats holds pixels in the file's own layout: BGR888 matches BMP's blue,
    // green, red byte order, and Indexed8 and Mono (most significant bit first) match 8- and 1-bit
    // rows.
    QImage image = allocatePixels(int(h.width), int(h.height), format);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    // used counts the bytes of a row that hold pixels, without the padding.
    const std::int64_t used = (h.width * h.bits + 7) / 8;
    std::vector<iovec> parts;
    parts.reserve(size_t(h.height) * 2);
    // The padding of the file's rows goes into each row's own padding; the last row's padding
    // may be missing from the file.
    for (int r = 0; r < h.height; ++r) {
        const size_t length = size_t(r + 1 == h.height ? used : rowBytes);
        parts.push_back({image.scanLine(storeRow(h, r)), length});
    }
    // For a picture 3 pixels wide at 24 bits, used is 9 and rowBytes is 12; with height 2, wanted
    // is 12 + 9 = 21.
    const std::int64_t wanted = rowBytes * (h.height - 1) + used;
    const std::int64_t got = file.readScattered(h.pixelsAt, parts.data(), int(parts.size()));
    if (got < wanted)
        return Decoded::fail(
            QStringLiteral("truncated pixel data at row %1").arg(storeRow(h, int(got / rowBytes))));
    if (format == QImage::Format_BGR888) return Decoded::ok(image);
    image.setColorTable(palette);
    // A table shorter than the format can index goes through finishPalettePicture. A 1-bit picture
    // with a one-entry table is widened to Indexed8 first.
    if (format == QImage::Format_Indexed8 && palette.size() < 256)
        return Decoded::ok(finishPalettePicture(image, palette));
    if (format == QImage::Format_Mono && palette.size() < 2)
        return Decoded::ok(
            finishPalettePicture(image.convertToFormat(QImage::Format_Indexed8), palette));
    return Decoded::ok(image);
}

// Serves uncompressed 2- and 4-bit rows. readBmp pads data to rowBytes * height, so every row read
// stays inside it.
Decoded readUnpacked(const QByteArray& data, const Header& h, std::int64_t rowBytes,
                     const QVector<QRgb>& palette) {
    QImage image = allocatePixels(int(h.width), int(h.height), QImage::Format_Indexed8);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    const auto* src = reinterpret_cast<const uchar*>(data.constData());
    for (int r = 0; r < h.height; ++r)
        unpackRow(src + r * rowBytes, image.scanLine(storeRow(h, r)), int(h.width), h.bits);
    return Decoded::ok(finishPalettePicture(image, palette));
}

Decoded readFields(const QByteArray& data, const Header& h, std::int64_t rowBytes) {
    std::uint32_t masks[3] = {h.masks[0], h.masks[1], h.masks[2]};
    // Uncompressed 16- and 32-bit pixels use fixed masks: 5-5-5 for 16 bits, 8-8-8 for 32 bits.
    if (h.compression == BiRgb) {
        if (h.bits == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
    }
    // A 16-bit pixel holds only 16 bits, so mask bits above them are cleared.
    if (h.bits == 16)
        for (auto& m : masks)
            m &= 0xFFFF;
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    QImage image = allocatePixels(int(h.width), int(h.height), QImage::Format_BGR888);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    const auto* src = reinterpret_cast<const uchar*>(data.constData());
    // With the standard 8-8-8 masks, a little-endian pixel's first three bytes are already blue,
    // green, red, so they are copied without shifting. Any alpha mask is not used, since the
    // picture is BGR888.
    const bool plain32 =
        h.bits == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
    for (int r = 0; r < h.height; ++r) {
        const uchar* s = src + r * rowBytes;
        uchar* d = image.scanLine(storeRow(h, r));
        if (plain32) {
            for (int x = 0; x < h.width; ++x, s += 4, d += 3)
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
        } else if (h.bits == 32) {
            for (int x = 0; x < h.width; ++x, s += 4, d += 3) {
                const std::uint32_t p = le32(s);
                d[0] = blue(p), d[1] = green(p), d[2] = red(p);
            }
        } else {
            for (int x = 0; x < h.width; ++x, s += 2, d += 3) {
                const std::uint32_t p = le16(s);
                d[0] = blue(p), d[1] = green(p), d[2] = red(p);
            }
        }
    }
    return Decoded::ok(image);
}

// RLE8 and RLE4: every step consumes input, so the loop ends with the data. Pixels a delta or an
// early end skips keep index 0; pixels beyond the right edge are dropped.
Decoded readRle(const QByteArray& data, const Header& h, const QVector<QRgb>& palette) {
    QImage image = allocatePixels(int(h.width), int(h.height), QImage::Format_Indexed8);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    image.fill(0);
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const std::int64_t n = data.size();
    const bool four = h.compression == BiRle4;
    // Indices are clamped to the palette as they are written: no second pass over the picture.
    const uchar last = uchar(std::max<qsizetype>(palette.size(), 1) - 1);
    uchar* const bits = image.bits();
    const std::int64_t stride = image.bytesPerLine();
    // i is the read position and x the column; picture row = height - 1 - y.
    std::int64_t i = 0, x = 0, y = 0; // y counts file rows, from the bottom
    // put still advances x for pixels it drops, so the columns after a clipped run stay in step.
    auto put = [&](uchar index) {
        if (x < h.width && y < h.height)
            bits[(h.height - 1 - y) * stride + x] = index > last ? last : index;
        ++x;
    };
    // The loop ends when end-of-line codes or deltas carry y to the height, or when an
    // end-of-bitmap code arrives.
    while (y < h.height) {
        if (i + 2 > n)
            return Decoded::fail(
                QStringLiteral("truncated RLE data at row %1").arg(h.height - 1 - y));
        const unsigned count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {
            // An encoded run repeats one byte. In RLE4 it alternates the byte's high and low
            // nibble: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
            for (unsigned k = 0; k < count && x < h.width; ++k)
                put(four ? uchar((k & 1) ? value & 0x0F : value >> 4) : uchar(value));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (i + 2 > n)
                return Decoded::fail(
                    QStringLiteral("truncated RLE data at row %1").arg(h.height - 1 - y));
            // A delta moves right by the first byte and up by the second, since y counts from the
            // bottom. A move past the top ends the loop.
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else { // absolute run, padded to a 16-bit boundary
            // In RLE4 two pixels share a byte, so a run of 5 pixels takes 3 bytes, padded to 4.
            const std::int64_t bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > n)
                return Decoded::fail(
                    QStringLiteral("truncated RLE data at row %1").arg(h.height - 1 - y));
            for (unsigned k = 0; k < value; ++k) {
                const uchar b = p[i + (four ? k / 2 : k)];
                put(four ? uchar((k & 1) ? b & 0x0F : b >> 4) : b);
            }
            i += bytes + (bytes & 1);
        }
    }
    return Decoded::ok(finishPalettePicture(image, palette, true));
}

} // namespace

Decoded readBmp(const SourceFile& file, bool headerless,
                const std::function<Decoded(const QByteArray&, const char*)>& embedded) {
    Header h;
    if (QString error = parseHeader(file, headerless, h); !error.isEmpty())
        return Decoded::fail(error);
    // A 32-bit header can declare a negative width, and any header can declare zero.
    if (h.width <= 0 || h.height <= 0)
        return Decoded::fail(
            QStringLiteral("invalid picture size %1 x %2").arg(h.width).arg(h.height));

    std::int64_t afterInfo = h.infoAt + h.infoSize;
    // A 40-byte header is followed by 3 masks (12 bytes), or 4 masks for BiAlphaBitfields, before
    // any palette.
    if (h.infoSize == 40 && (h.compression == BiBitfields || h.compression == BiAlphaBitfields)) {
        // The masks follow a 40-byte header.
        const int count = h.compression == BiAlphaBitfields ? 4 : 3;
        uchar m[16];
        if (!file.readExact(afterInfo, m, 4 * count))
            return Decoded::fail(QStringLiteral("truncated bit fields"));
        for (int c = 0; c < count; ++c)
            h.masks[c] = le32(m + 4 * c);
        afterInfo += 4 * count;
    }

    if (h.compression == BiJpeg || h.compression == BiPng) {
        if (!h.hasPixelOffset)
            return Decoded::fail(QStringLiteral("embedded stream without offset"));
        // The embedded stream is taken to run from pixelsAt to the end of the file. The callback
        // receives "jpeg" or "png" to choose its decoder.
        const QByteArray stream = file.readAt(h.pixelsAt, file.size() - h.pixelsAt);
        if (stream.isEmpty()) return Decoded::fail(QStringLiteral("missing embedded stream"));
        return embedded(stream, h.compression == BiJpeg ? "jpeg" : "png");
    }

    // The size is checked before the palette or any pixel memory is allocated.
    if (QString error = checkDeclaredSize(h.width, h.height, h.bits); !error.isEmpty())
        return Decoded::fail(error);

    QVector<QRgb> palette;
    if (h.bits <= 8) {
        if (QString error = readPalette(file, h, afterInfo, palette); !error.isEmpty())
            return Decoded::fail(error);
    } else if (!h.hasPixelOffset) {
        h.pixelsAt = afterInfo;
    }
    // This refuses an offset that points into the headers or past the end of the file.
    if (h.pixelsAt < afterInfo || h.pixelsAt >= file.size())
        return Decoded::fail(
            QStringLiteral("pixel data offset %1 outside the file").arg(h.pixelsAt));

    if (h.compression == BiRle4 || h.compression == BiRle8) {
        // The compressed data is at most the rest of the file.
        const QByteArray data = file.readAt(h.pixelsAt, file.size() - h.pixelsAt);
        return readRle(data, h, palette);
    }

    // File rows are padded to 4 bytes. A row 5 pixels wide at 4 bits has rowBytes (20 + 31) / 32 *
    // 4 = 4, of which used = 3.
    const std::int64_t rowBytes = (h.width * h.bits + 31) / 32 * 4;
    const std::int64_t used = (h.width * h.bits + 7) / 8;
    // Only the last row may lack its padding, so the data must reach at least its used bytes.
    const std::int64_t needed = rowBytes * (h.height - 1) + used;
    if (needed > file.size() - h.pixelsAt)
        return Decoded::fail(QStringLiteral("truncated pixel data at row %1")
                                 .arg(storeRow(h, int((file.size() - h.pixelsAt) / rowBytes))));
    if (h.compression == BiRgb && h.bits == 24)
        return readDirect(file, h, rowBytes, QImage::Format_BGR888, palette);
    if (h.compression == BiRgb && h.bits == 8)
        return readDirect(file, h, rowBytes, QImage::Format_Indexed8, palette);
    if (h.compression == BiRgb && h.bits == 1)
        return readDirect(file, h, rowBytes, QImage::Format_Mono, palette);

    // Full padded rows are read. A short last row is completed with zeros, so the unpacking loops
    // can index rowBytes * height bytes.
    QByteArray data = file.readAt(h.pixelsAt, rowBytes * h.height);
    if (data.size() < needed) return Decoded::fail(QStringLiteral("truncated pixel data"));
    if (data.size() < rowBytes * h.height) // the last row's missing padding reads as zeros
        data.append(QByteArray(qsizetype(rowBytes * h.height - data.size()), '\0'));
    if (h.bits <= 8) return readUnpacked(data, h, rowBytes, palette);
    if (h.bits == 24) return Decoded::fail(QStringLiteral("bit fields with 24 bits per pixel"));
    // What remains here are 16- and 32-bit pixels, uncompressed or with bit fields.
    return readFields(data, h, rowBytes);
}

} // namespace imaging::readers
