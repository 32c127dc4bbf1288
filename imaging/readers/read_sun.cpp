/*
 * Decodes a Sun raster file from its 32-byte big-endian header, an optional colour map, and rows
 * padded to 16 bits. The header is checked for magic, depth, type and map type, then for the
 * declared size against the store and for a map that fits the file. The byte-encoded type is first
 * expanded into its own buffer up to exactly the rows' size; the other types must already hold
 * that many bytes. Depths 1 and 8 become palette pictures, and 24 and 32 become BGR888.
 */
#include "read_sun.h"

#include "imaging/picture_memory.h"

#include <cstring>
#include <vector>

namespace imaging::readers {

namespace {

std::uint32_t be32(const uchar* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

enum : std::uint32_t { TypeOld = 0, TypeStandard = 1, TypeByteEncoded = 2, TypeRgb = 3 };

} // namespace

Decoded readSun(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const std::int64_t size = bytes.size();
    if (size < 32 || be32(data) != 0x59A66A95)
        return Decoded::fail(QStringLiteral("truncated header"));
    // Both dimensions come from unsigned 32-bit fields and are widened to 64 bits before any
    // arithmetic.
    const std::int64_t width = be32(data + 4), height = be32(data + 8);
    const std::uint32_t depth = be32(data + 12), type = be32(data + 20);
    const std::uint32_t mapType = be32(data + 24), mapLength = be32(data + 28);
    if (depth != 1 && depth != 8 && depth != 24 && depth != 32)
        return Decoded::fail(QStringLiteral("invalid depth %1").arg(depth));
    if (type != TypeOld && type != TypeStandard && type != TypeByteEncoded && type != TypeRgb)
        return Decoded::fail(QStringLiteral("unsupported type %1").arg(type));
    if (mapType > 2)
        return Decoded::fail(QStringLiteral("invalid colour map type %1").arg(mapType));
    if (QString error = checkDeclaredSize(width, height, int(depth)); !error.isEmpty())
        return Decoded::fail(error);
    // mapLength is in bytes, and this check keeps data + 32 + mapLength inside the file.
    if (std::int64_t(mapLength) > size - 32)
        return Decoded::fail(QStringLiteral("colour map beyond the end"));

    QVector<QRgb> palette;
    if (mapType == 1 && mapLength > 0) {
        // The map is three planes: every red, then every green, then every blue. A mapLength of
        // 768 gives 256 entries, and a length of 1 or 2 gives none and is refused.
        const std::int64_t entries = mapLength / 3;
        if (entries < 1 || entries > 256)
            return Decoded::fail(QStringLiteral("invalid colour map length %1").arg(mapLength));
        const uchar* map = data + 32;
        for (std::int64_t i = 0; i < entries; ++i)
            palette << qRgb(map[i], map[entries + i], map[2 * entries + i]);
    } else if (depth == 1) {
        // Without a map, a 1-bit picture shows 0 as white and 1 as black.
        palette = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    } else if (depth == 8) {
        palette = greyPalette();
    }

    // Rows are padded to 16 bits. The byte-encoded form is expanded first, up to the rows' size.
    const std::int64_t rowBytes = ((width * depth + 15) / 16) * 2;
    // For example, width 3 at depth 24 gives (72 + 15) / 16 × 2 = 10 bytes a row: 9 of pixels and
    // 1 of padding.
    const std::int64_t wanted = rowBytes * height;
    const uchar* pixels = data + 32 + mapLength;
    const std::int64_t available = size - 32 - mapLength;
    std::vector<uchar> expanded;
    if (type == TypeByteEncoded) {
        try {
            expanded.reserve(size_t(wanted));
        } catch (const std::bad_alloc&) {
            return Decoded::fail(QStringLiteral("out of memory"));
        }
        std::int64_t i = 0;
        // 0x80 n v stands for n + 1 copies of v, and 0x80 0x00 for a literal 0x80. So 80 03 FF
        // expands to four FF bytes. A run is clipped at `wanted`.
        while (std::int64_t(expanded.size()) < wanted && i < available) {
            const uchar b = pixels[i++];
            if (b != 0x80) {
                expanded.push_back(b);
                continue;
            }
            // A marker cut off at the end of the data stops the expansion, and the short result is
            // refused below.
            if (i >= available) break;
            const unsigned count = pixels[i++];
            if (count == 0) {
                expanded.push_back(0x80);
                continue;
            }
            if (i >= available) break;
            const uchar value = pixels[i++];
            const std::int64_t run =
                std::min<std::int64_t>(count + 1, wanted - std::int64_t(expanded.size()));
            expanded.insert(expanded.end(), size_t(run), value);
        }
        if (std::int64_t(expanded.size()) < wanted)
            return Decoded::fail(QStringLiteral("truncated RLE data at row %1")
                                     .arg(std::int64_t(expanded.size()) / rowBytes));
        pixels = expanded.data();
    } else if (available < wanted) {
        return Decoded::fail(
            QStringLiteral("truncated pixel data at row %1").arg(available / rowBytes));
    }

    if (depth == 1) {
        QImage image = allocatePixels(int(width), int(height), QImage::Format_Indexed8);
        if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
        for (std::int64_t y = 0; y < height; ++y) {
            const uchar* s = pixels + y * rowBytes;
            uchar* d = image.scanLine(int(y));
            for (std::int64_t x = 0; x < width; ++x)
                d[x] = (s[x >> 3] >> (7 - (x & 7))) & 1;
        }
        return Decoded::ok(finishPalettePicture(image, palette));
    }
    if (depth == 8) {
        QImage image = allocatePixels(int(width), int(height), QImage::Format_Indexed8);
        if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
        for (std::int64_t y = 0; y < height; ++y)
            std::memcpy(image.scanLine(int(y)), pixels + y * rowBytes, size_t(width));
        return Decoded::ok(finishPalettePicture(image, palette));
    }
    QImage image = allocatePixels(int(width), int(height), QImage::Format_BGR888);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    // A 32-bit pixel has one leading byte that is skipped; the next three are the colour.
    const int step = depth == 32 ? 4 : 3, skip = depth == 32 ? 1 : 0;
    const bool rgb = type == TypeRgb;
    for (std::int64_t y = 0; y < height; ++y) {
        const uchar* s = pixels + y * rowBytes + skip;
        uchar* d = image.scanLine(int(y));
        for (std::int64_t x = 0; x < width; ++x, s += step, d += 3) {
            // The RGB type holds red first, so it is reversed into the store's blue-green-red
            // order. The other types already hold blue first and are copied as they stand.
            if (rgb)
                d[0] = s[2], d[1] = s[1], d[2] = s[0];
            else
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
        }
    }
    return Decoded::ok(image);
}

} // namespace imaging::readers
