/*
 * Decodes grey and true-colour Targa files into the picture store. Both readers parse the same
 * 18-byte header through readTargaHeader, which also finds where the pixels start. Each reader
 * then checks the type and depth, bounds the declared size with checkDeclaredSize and allocates
 * through allocatePixels. The grey reader gathers levels in file order and then places them by the
 * origin bits. The true-colour reader writes packets straight into the destination rows through
 * putPixels and mirrors the rows afterwards when the origin is on the right.
 */
#include "read_targa.h"

#include "imaging/picture_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace imaging::readers {

namespace {

// The fields of a Targa header both decoders use, and where the pixels start.
struct TargaHeader {
    // type is the image type code: 2 and 10 are true colour, 3 and 11 are grey, and the higher of
    // each pair is RLE. alphaBits is the low nibble of the descriptor byte.
    unsigned type = 0, depth = 0, alphaBits = 0;
    std::int64_t width = 0, height = 0;
    bool topDown = false, rightToLeft = false;
    std::int64_t start = 0; // after the identification field and the colour map
};

// False when the file is shorter than its header, identification field and colour map.
bool readTargaHeader(const uchar* data, std::int64_t size, TargaHeader& h) {
    if (size < 18) return false;
    const unsigned idLength = data[0], mapType = data[1];
    const unsigned mapLength = data[5] | data[6] << 8, mapDepth = data[7];
    h.type = data[2];
    h.width = data[12] | data[13] << 8;
    h.height = data[14] | data[15] << 8;
    h.depth = data[16];
    h.alphaBits = data[17] & 0x0F;
    // Descriptor bit 0x20 marks rows stored top to bottom, and 0x10 marks pixels stored right to
    // left; without them the file starts at the bottom-left.
    h.topDown = data[17] & 0x20;
    h.rightToLeft = data[17] & 0x10;
    // The colour map is skipped only when its type is 1, and its entries are rounded up to whole
    // bytes: a 10-byte identification field and 256 entries of 24 bits give 18 + 10 + 768 = 796.
    h.start = 18 + idLength + (mapType == 1 ? std::int64_t(mapLength) * ((mapDepth + 7) / 8) : 0);
    return h.start <= size;
}

} // namespace

Decoded readTargaGrey(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const std::int64_t size = bytes.size();
    TargaHeader h;
    if (!readTargaHeader(data, size, h)) return Decoded::fail(QStringLiteral("truncated header"));
    const unsigned type = h.type, depth = h.depth;
    const std::int64_t width = h.width, height = h.height, start = h.start;
    if (type != 3 && type != 11)
        return Decoded::fail(QStringLiteral("unsupported Targa type %1").arg(type));
    if (depth != 8 && depth != 16)
        return Decoded::fail(QStringLiteral("unsupported grey depth %1").arg(depth));
    if (QString error = checkDeclaredSize(width, height, 8); !error.isEmpty())
        return Decoded::fail(error);

    // The grey levels in file order, then placed by the origin bits.
    const std::int64_t count = width * height;
    // Two bytes per pixel at 16 bits, of which only the first, the grey level, is kept.
    const int step = int(depth / 8);
    std::vector<uchar> levels;
    try {
        // Reserving the whole count turns an allocation failure into a failure result; the inserts
        // below are capped at count, so they stay within this reservation.
        levels.reserve(size_t(count));
    } catch (const std::bad_alloc&) {
        return Decoded::fail(QStringLiteral("out of memory"));
    }
    std::int64_t i = start;
    if (type == 3) {
        // With width 100, step 2 and 1000 bytes left, the failure names row 5, the first row not
        // wholly present.
        if (size - start < count * step)
            return Decoded::fail(QStringLiteral("truncated pixel data at row %1")
                                     .arg((size - start) / step / width));
        for (std::int64_t k = 0; k < count; ++k, i += step)
            levels.push_back(data[i]);
    } else {
        while (std::int64_t(levels.size()) < count) {
            if (i >= size) break;
            // The high bit marks a run and the low seven bits hold the count minus one: 0x83
            // repeats one pixel four times, and 0x05 is followed by six literal pixels.
            const unsigned packet = data[i++];
            const std::int64_t n =
                std::min<std::int64_t>((packet & 0x7F) + 1, count - std::int64_t(levels.size()));
            if (packet & 0x80) {
                if (i + step > size) break;
                levels.insert(levels.end(), size_t(n), data[i]);
                i += step;
            } else {
                if (i + n * step > size) break;
                for (std::int64_t k = 0; k < n; ++k, i += step)
                    levels.push_back(data[i]);
            }
        }
        if (std::int64_t(levels.size()) < count)
            return Decoded::fail(QStringLiteral("truncated RLE data at row %1")
                                     .arg(std::int64_t(levels.size()) / width));
    }

    QImage image = allocatePixels(int(width), int(height), QImage::Format_Indexed8);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    const bool topDown = h.topDown, rightToLeft = h.rightToLeft;
    for (std::int64_t r = 0; r < height; ++r) {
        // Bottom-up files store the last screen row first, so file row r lands on row height - 1 -
        // r.
        uchar* row = image.scanLine(int(topDown ? r : height - 1 - r));
        const uchar* src = levels.data() + r * width;
        for (std::int64_t x = 0; x < width; ++x)
            row[rightToLeft ? width - 1 - x : x] = src[x];
    }
    image.setColorTable(greyPalette());
    return Decoded::ok(image);
}

namespace {

// n pixels of a true-colour Targa file into BGR: 24-bit ones as they are, 32-bit ones laid on
// white by their alpha; a run repeats the first source pixel.
void putPixels(uchar* out, const uchar* source, std::int64_t n, int bytesPerPixel, bool run) {
    // Targa stores true colour as blue, green, red, which is the store's own order, so raw 24-bit
    // pixels need no conversion.
    if (bytesPerPixel == 3 && !run) {
        std::memcpy(out, source, size_t(n * 3));
        return;
    }
    for (std::int64_t k = 0; k < n; ++k, out += 3) {
        const uchar* p = run ? source : source + k * bytesPerPixel;
        if (bytesPerPixel == 3) {
            std::memcpy(out, p, 3);
            continue;
        }
        for (int c = 0; c < 3; ++c)
            out[c] = onWhiteAsGraphicsMagick(p[c], p[3]);
    }
}

} // namespace

Decoded readTargaTrueColour(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const std::int64_t size = bytes.size();
    TargaHeader h;
    if (!readTargaHeader(data, size, h)) return Decoded::fail(QStringLiteral("truncated header"));
    // 32-bit pixels are accepted only when the descriptor declares 8 alpha bits; a 32-bit file
    // with any other count is refused.
    const bool withAlpha = h.depth == 32 && h.alphaBits == 8;
    if ((h.type != 2 && h.type != 10) || (h.depth != 24 && !withAlpha))
        return Decoded::fail(QStringLiteral("not a 24-bit or 32-bit-with-alpha Targa file"));
    const std::int64_t width = h.width, height = h.height, start = h.start;
    if (QString error = checkDeclaredSize(width, height, 24); !error.isEmpty())
        return Decoded::fail(error);

    QImage image = allocatePixels(int(width), int(height), QImage::Format_BGR888);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    const int step = withAlpha ? 4 : 3;
    const std::int64_t rowBytes = width * step;
    const auto rowAt = [&](std::int64_t r) {
        return image.scanLine(int(h.topDown ? r : height - 1 - r));
    };
    const auto truncatedAt = [](std::int64_t row) {
        return Decoded::fail(QStringLiteral("truncated pixel data at row %1").arg(row));
    };

    std::int64_t i = start;
    if (h.type == 2) {
        if (size - start < rowBytes * height) return truncatedAt((size - start) / rowBytes);
        for (std::int64_t r = 0; r < height; ++r, i += rowBytes)
            putPixels(rowAt(r), data + i, width, step, false);
    } else {
        // Packets may run across rows: the pixels are counted through the picture in file order.
        std::int64_t r = 0, x = 0;
        uchar* row = rowAt(0);
        while (r < height) {
            if (i >= size) return truncatedAt(r);
            const unsigned packet = data[i++];
            std::int64_t n = (packet & 0x7F) + 1;
            const bool run = packet & 0x80;
            // A run needs one pixel of data and a raw packet needs n of them; this is checked
            // before any pixel of the packet is written.
            if (i + (run ? step : n * step) > size) return truncatedAt(r);
            while (n > 0 && r < height) {
                // A packet may straddle rows: with width 3, x at 2 and a raw packet of 4, one
                // pixel ends this row and three fill the next.
                const std::int64_t here = std::min(n, width - x);
                putPixels(row + x * 3, data + i, here, step, run);
                if (!run) i += here * step;
                n -= here;
                x += here;
                // The row pointer advances only while rows remain, so rowAt is never called with
                // height; pixels of a packet past the last row are dropped.
                if (x == width && ++r < height) {
                    x = 0;
                    row = rowAt(r);
                }
            }
            // A run's single source pixel is consumed once, after all its copies; raw pixels were
            // consumed as they were written.
            if (run) i += step;
        }
    }
    // Mirroring is done afterwards on whole rows, because RLE packets are written left to right as
    // they arrive.
    if (h.rightToLeft)
        for (int y = 0; y < image.height(); ++y) {
            uchar* row = image.scanLine(y);
            for (std::int64_t a = 0, b = width - 1; a < b; ++a, --b)
                std::swap_ranges(row + a * 3, row + a * 3 + 3, row + b * 3);
        }
    return Decoded::ok(image);
}

} // namespace imaging::readers
