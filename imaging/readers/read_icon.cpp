/*
 * Decodes one picture from an icon or cursor file by walking its directory and keeping the
 * uncompressed bitmap with the largest area that passes the header checks. Once chosen, the
 * bitmap's palette, bottom-up colour rows and 1-bit mask rows are located one after another, and
 * their combined end is checked against the data. Pixels are then unpacked, masked, and blended
 * onto white into a top-down BGR888 picture.
 */
#include "read_icon.h"

#include "imaging/picture_memory.h"

#include <algorithm>
#include <cstdint>

namespace imaging::readers {

namespace {

// Little-endian reads; each caller first makes sure the bytes at this offset lie inside the data.
std::uint32_t le16(const QByteArray& d, qint64 at) {
    return std::uint32_t(uchar(d[at])) | std::uint32_t(uchar(d[at + 1])) << 8;
}
std::uint32_t le32(const QByteArray& d, qint64 at) {
    return le16(d, at) | le16(d, at + 2) << 16;
}

// height is already halved, and colours counts palette entries, which is 0 for 24- and 32-bit
// bitmaps.
struct Bitmap {
    qint64 offset = 0;
    int width = 0, height = 0, bits = 0, colours = 0;
    qint64 area() const { return qint64(width) * height; }
};

// The bitmap an entry points at, or width 0 when it is not one this decoder reads.
Bitmap bitmapAt(const QByteArray& data, qint64 offset) {
    Bitmap b;
    // The header must be the 40-byte kind and lie wholly inside the data; an offset below 6 would
    // point into the directory's own header.
    if (offset < 6 || offset + 40 > data.size() || le32(data, offset) != 40) return b;
    const qint32 width = qint32(le32(data, offset + 4)), doubled = qint32(le32(data, offset + 8));
    const int bits = int(le16(data, offset + 14));
    const std::uint32_t compression = le32(data, offset + 16);
    // The stored height spans both the colour rows and the mask, so a 32-pixel icon stores 64; a
    // stored height of 1 halves to 0, giving area 0, which is never chosen.
    if (width <= 0 || width > 1024 || doubled <= 0 || doubled > 2048 || compression != 0) return b;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return b;
    const std::uint32_t used = le32(data, offset + 32);
    // A used count of 0, or one past 2^bits, means a full palette; for example, 4 bits with 0 used
    // gives 16 entries, which is 64 bytes.
    b.colours = bits <= 8 ? int(used == 0 || used > (1u << bits) ? 1u << bits : used) : 0;
    b.offset = offset;
    b.width = width;
    b.height = doubled / 2;
    b.bits = bits;
    return b;
}

// Blends onto white with rounding: alpha 255 keeps c, alpha 0 gives 255, and c 0 at alpha 128
// gives 127.
inline int onWhite(int c, int alpha) {
    return (c * alpha + 255 * (255 - alpha) + 127) / 255;
}

} // namespace

Decoded readIconBitmap(const QByteArray& data) {
    if (data.size() < 6 || le16(data, 0) != 0 || (le16(data, 2) != 1 && le16(data, 2) != 2))
        return Decoded::fail(QStringLiteral("not an icon or cursor file"));
    const int count = int(le16(data, 4));
    Bitmap best;
    // Stops early when a 16-bit entry would not fit; the comparison is strict, so a tie keeps the
    // earlier entry.
    for (int i = 0; i < count && 6 + 16 * qint64(i + 1) <= data.size(); ++i) {
        const Bitmap b = bitmapAt(data, le32(data, 6 + 16 * qint64(i) + 12));
        if (b.width > 0 && b.area() > best.area()) best = b;
    }
    if (best.width == 0) return Decoded::fail(QStringLiteral("no bitmap this reader decodes"));
    const qint64 paletteAt = best.offset + 40;
    // Rows are padded to 4 bytes: 5 pixels at 4 bits is 20 bits, which gives 4 bytes.
    const qint64 colourStride = (qint64(best.width) * best.bits + 31) / 32 * 4;
    const qint64 maskStride = (qint64(best.width) + 31) / 32 * 4;
    const qint64 colourAt = paletteAt + 4 * qint64(best.colours);
    const qint64 maskAt = colourAt + colourStride * best.height;
    // The palette, colours and mask are consecutive, so checking where the mask ends bounds every
    // later read.
    if (maskAt + maskStride * best.height > data.size())
        return Decoded::fail(QStringLiteral("the bitmap ends before its mask"));
    // Older 32-bit icons leave the fourth byte 0 everywhere and rely on the mask alone.
    bool alphaUsed = false;
    for (int y = 0; best.bits == 32 && y < best.height && !alphaUsed; ++y)
        for (int x = 0; x < best.width && !alphaUsed; ++x)
            alphaUsed = uchar(data[colourAt + colourStride * y + 4 * qint64(x) + 3]) != 0;
    QImage image = allocatePixels(best.width, best.height, QImage::Format_BGR888);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    for (int y = 0; y < best.height; ++y) {
        // Rows are stored bottom-up.
        const qint64 row = colourAt + colourStride * (best.height - 1 - y);
        const qint64 mask = maskAt + maskStride * (best.height - 1 - y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < best.width; ++x) {
            int b = 0, g = 0, r = 0, alpha = 255;
            if (best.bits <= 8) {
                const int perByte = 8 / best.bits;
                // The leftmost pixel is held in the high bits: at 4 bits and x = 3, the shift is
                // 0, which is the low nibble of byte 1.
                const int shift = (perByte - 1 - x % perByte) * best.bits;
                const int index =
                    (uchar(data[row + x / perByte]) >> shift) & ((1 << best.bits) - 1);
                // An index past the palette is clamped to its last entry, so the read stays inside
                // the palette.
                const qint64 entry = paletteAt + 4 * qint64(std::min(index, best.colours - 1));
                b = uchar(data[entry]), g = uchar(data[entry + 1]), r = uchar(data[entry + 2]);
            } else {
                const qint64 p = row + qint64(x) * (best.bits / 8);
                b = uchar(data[p]), g = uchar(data[p + 1]), r = uchar(data[p + 2]);
                if (alphaUsed) alpha = uchar(data[p + 3]);
            }
            // The AND mask hides a pixel; a 32-bit bitmap's own alpha blends it.
            if ((uchar(data[mask + x / 8]) >> (7 - x % 8)) & 1) alpha = 0;
            out[3 * x] = uchar(onWhite(b, alpha));
            out[3 * x + 1] = uchar(onWhite(g, alpha));
            out[3 * x + 2] = uchar(onWhite(r, alpha));
        }
    }
    return Decoded::ok(image);
}

} // namespace imaging::readers
