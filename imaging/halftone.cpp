// HalftoneDIB: every pixel becomes a 4 x 4 cell of a clustered dot, so the picture comes back
// 4 times as wide and as tall in black and white, with 17 grey levels (0 to 16 black dots).
// The result is 1 bit per pixel (index 0 black, 1 white) to keep its memory small.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "routine_support.h"

#include <algorithm>
#include <array>
#include <vector>

namespace imaging {

namespace {

// Order in which the dots of a cell turn black: from the centre outwards, so dark cells grow
// one round dot.
constexpr int kDotOrder[4][4] = {{12, 5, 6, 13}, {4, 0, 1, 7}, {11, 3, 2, 8}, {15, 10, 9, 14}};

// cellRows[dark][j]: the 4 bits of row j of a cell with `dark` black dots, white = 1, leftmost
// dot in the high bit.
constexpr std::array<std::array<uchar, 4>, 17> kCellRows = [] {
    std::array<std::array<uchar, 4>, 17> t{};
    for (int dark = 0; dark <= 16; ++dark)
        for (int j = 0; j < 4; ++j) {
            int bits = 0;
            for (int i = 0; i < 4; ++i)
                if (kDotOrder[j][i] >= dark) bits |= 8 >> i;
            t[dark][j] = uchar(bits);
        }
    return t;
}();

// Black dots for a luma 0..255: 16 for black, 0 for white, each level a 16th of the range.
inline uchar darkDots(int luma) {
    return uchar(16 - (luma * 16 + 127) / 255);
}

} // namespace

DibHandle HalftoneDIB(DibHandle dib) {
    const QImage source = pictureOf(dib, "HalftoneDIB");
    if (source.isNull()) return 0;
    const int w = source.width();
    QImage target = newPicture("HalftoneDIB", std::int64_t(w) * 4,
                               std::int64_t(source.height()) * 4, QImage::Format_Mono);
    if (target.isNull()) return 0;
    target.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    uchar dotsOfEntry[256] = {};
    if (source.format() != QImage::Format_BGR888) {
        const QList<QRgb> table = source.colorTable();
        for (int i = 0; i < std::min<int>(256, table.size()); ++i)
            dotsOfEntry[i] = darkDots(lumaOf(qRed(table[i]), qGreen(table[i]), qBlue(table[i])));
    }
    uchar* out = target.bits();
    const qsizetype outStride = target.bytesPerLine();
    const int cellBytes = (w + 1) / 2; // two cells per output byte
    forRowBands(source.height(), std::int64_t(w) * 5, [&](int y0, int y1) {
        std::vector<uchar> dots(std::size_t(w) + 1, 0); // one spare: odd widths pad with white
        for (int y = y0; y < y1; ++y) {
            const uchar* s = source.constScanLine(y);
            switch (source.format()) {
            case QImage::Format_BGR888:
                for (int x = 0; x < w; ++x)
                    dots[x] = darkDots(lumaOf(s[3 * x + 2], s[3 * x + 1], s[3 * x]));
                break;
            case QImage::Format_Indexed8:
                for (int x = 0; x < w; ++x)
                    dots[x] = dotsOfEntry[s[x]];
                break;
            default:
                for (int x = 0; x < w; ++x)
                    dots[x] = dotsOfEntry[(s[x >> 3] >> (7 - (x & 7))) & 1];
            }
            for (int j = 0; j < 4; ++j) {
                uchar* o = out + (4 * qsizetype(y) + j) * outStride;
                for (int b = 0; b < cellBytes; ++b)
                    o[b] = uchar(kCellRows[dots[2 * b]][j] << 4 | kCellRows[dots[2 * b + 1]][j]);
            }
        }
    });
    return keepResult("HalftoneDIB", std::move(target));
}

} // namespace imaging
