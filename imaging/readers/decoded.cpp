/*
 * Checks declared picture sizes against the pixel store's limit and builds palette pictures: a
 * grey table, and 8-bit indices with a palette turned into an Indexed8 or one-bit picture.
 * checkDeclaredSize runs on the declared size, before any pixels exist. finishPalettePicture
 * allocates a new picture only in the one-bit case.
 */
#include "decoded.h"

#include "imaging/picture_memory.h"
#include "imaging/pixel_store.h"

#include <algorithm>
#include <cstring>

namespace imaging::readers {

QString checkDeclaredSize(std::int64_t width, std::int64_t height, int bitsPerPixel) {
    if (width <= 0 || height <= 0)
        return QStringLiteral("invalid picture size %1 x %2").arg(width).arg(height);
    // The store holds palette pictures at 1 or 8 bits and everything else at 24.
    const int storeBits = bitsPerPixel == 1   ? 1
                          : bitsPerPixel <= 8 ? 8
                                              : std::max(bitsPerPixel, 24);
    // The store depth chosen above: 4 bits gives 8, 16 gives 24, 32 stays 32.
    if (!pictureSizeAllowed(width, height, storeBits))
        return QStringLiteral("picture of %1 x %2 pixels needs more than 1 GiB")
            .arg(width)
            .arg(height);
    return {};
}

QVector<QRgb> greyPalette(int levels) {
    QVector<QRgb> table(levels);
    for (int i = 0; i < levels; ++i) {
        // Rounds to the nearest grey: with 4 levels, entry 1 is (255 + 1) / 3 = 85 and entry 3 is
        // 255. One level gives a single black entry; zero gives an empty table.
        const int v = levels > 1 ? (i * 255 + (levels - 1) / 2) / (levels - 1) : 0;
        table[i] = qRgb(v, v, v);
    }
    return table;
}

QImage finishPalettePicture(QImage indexed8, QVector<QRgb> palette, bool indicesChecked) {
    if (indexed8.isNull() || palette.isEmpty()) return {};
    if (palette.size() > 256) palette.resize(256);
    // Every entry is made fully opaque.
    for (QRgb& c : palette)
        c = qRgb(qRed(c), qGreen(c), qBlue(c));
    const int w = indexed8.width(), h = indexed8.height();
    // Fits in a uchar, since the palette now holds 1 to 256 entries.
    const uchar last = uchar(palette.size() - 1);
    if (palette.size() > 2) {
        // With a 16-entry palette, an index of 200 becomes 15.
        for (int y = 0; y < h && !indicesChecked; ++y) {
            uchar* row = indexed8.scanLine(y);
            for (int x = 0; x < w; ++x)
                if (row[x] > last) row[x] = last;
        }
        indexed8.setColorTable(palette);
        return indexed8;
    }
    QImage mono = allocatePixels(w, h, QImage::Format_Mono);
    if (mono.isNull()) return {};
    for (int y = 0; y < h; ++y) {
        const uchar* src = indexed8.constScanLine(y);
        uchar* dst = mono.scanLine(y);
        // Clears the row's padding bits too, which the loop below never touches.
        std::memset(dst, 0, mono.bytesPerLine());
        // Bits are set from the most significant end: x = 10 sets 0x20 in byte 1. Any nonzero
        // index selects entry 1, unless the palette has one entry, which leaves every pixel at 0.
        for (int x = 0; x < w; ++x)
            if (src[x] && last) dst[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    mono.setColorTable(palette);
    return mono;
}

} // namespace imaging::readers
