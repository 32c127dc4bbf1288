// ClipDIB and MergeDIB: cutting a rectangle out of a picture and laying one picture on another.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "routine_support.h"

#include <algorithm>
#include <cstring>

namespace imaging {

// Clamps the rectangle to the picture. For left = −5, width = 20 on a 10-wide picture: x0 = 0, x1
// = min(15, 10) = 10, so w = 10. It fails when the size is not positive or nothing of the
// rectangle lies inside.
DibHandle ClipDIB(DibHandle dib, int left, int top, int width, int height) {
    const QImage source = pictureOf(dib, "ClipDIB");
    if (source.isNull()) return 0;
    // In 64 bits: left + width may not fit in an int.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(left) + width, source.width());
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(top) + height, source.height());
    if (width <= 0 || height <= 0 || x0 >= x1 || y0 >= y1) {
        reportFailure("ClipDIB", {},
                      QStringLiteral("rectangle %1,%2 %3 x %4 lies outside the %5 x %6 picture")
                          .arg(left)
                          .arg(top)
                          .arg(width)
                          .arg(height)
                          .arg(source.width())
                          .arg(source.height()));
        return 0;
    }
    const int w = int(x1 - x0), h = int(y1 - y0);
    // For 1-bit pixels, x0 % 8 ≠ 0 puts the first pixel mid-byte, so the byte copy below cannot be
    // used. At x0 = 16, offset is 16·1/8 = 2 whole bytes.
    if (source.format() == QImage::Format_Mono && x0 % 8 != 0) {
        // Bits that do not start on a byte: Qt's copy shifts them.
        return keepResult("ClipDIB", source.copy(int(x0), int(y0), w, h));
    }
    QImage target = newPicture("ClipDIB", w, h, source.format());
    if (target.isNull()) return 0;
    // Keeps palette indices meaning the same colours; BGR888 has an empty table.
    target.setColorTable(source.colorTable());
    const int bits = source.depth();
    const std::size_t offset = std::size_t(x0) * bits / 8;
    // Rounded up to whole bytes: 10 mono pixels take (10 + 7)/8 = 2. 8-bit pixels take w bytes,
    // 24-bit pixels take 3w.
    const std::size_t bytes = (std::size_t(w) * bits + 7) / 8;
    const uchar* in = source.constBits();
    uchar* out = target.bits();
    const qsizetype inStride = source.bytesPerLine(), outStride = target.bytesPerLine();
    // Each row reads only the source and writes only its own target row, so bands do not touch
    // each other's output.
    forRowBands(h, qsizetype(bytes), [&](int r0, int r1) {
        for (int y = r0; y < r1; ++y)
            std::memcpy(out + y * outStride, in + (y0 + y) * inStride + offset, bytes);
    });
    return keepResult("ClipDIB", std::move(target));
}

// The result always has the base's size and is always 24-bit BGR, whatever the inputs' formats.
// Overlay parts outside the base are dropped. For x = −3, an overlay 10 wide and a base 5 wide:
// ox0 = 0, ox1 = min(7, 5) = 5, so overlay columns 3 to 7 fill base columns 0 to 4.
DibHandle MergeDIB(DibHandle base, DibHandle overlay, int x, int y) {
    const QImage b = pictureOf(base, "MergeDIB");
    if (b.isNull()) return 0;
    const QImage o = pictureOf(overlay, "MergeDIB");
    if (o.isNull()) return 0;
    QImage target = newPicture("MergeDIB", b.width(), b.height(), QImage::Format_BGR888);
    if (target.isNull()) return 0;
    // The part of the overlay that lands on the base, in base coordinates.
    const std::int64_t ox0 = std::max<std::int64_t>(x, 0);
    const std::int64_t oy0 = std::max<std::int64_t>(y, 0);
    const std::int64_t ox1 = std::min<std::int64_t>(std::int64_t(x) + o.width(), b.width());
    const std::int64_t oy1 = std::min<std::int64_t>(std::int64_t(y) + o.height(), b.height());
    const bool overlaps = ox0 < ox1 && oy0 < oy1;
    uchar* out = target.bits();
    const qsizetype stride = target.bytesPerLine();
    forRowBands(b.height(), stride, [&](int r0, int r1) {
        for (int row = r0; row < r1; ++row) {
            uchar* line = out + row * stride;
            // A covered row is built from three pieces: the base left of the overlay, the
            // overlay's visible span, then the base to its right. Offsets are 3 bytes a pixel.
            if (overlaps && row >= oy0 && row < oy1) {
                if (ox0 > 0) rowToBgr(b, row, 0, int(ox0), line);
                // row − y is the overlay's own row; ox0 − x is its first visible column.
                rowToBgr(o, int(row - y), int(ox0 - x), int(ox1 - ox0), line + 3 * ox0);
                if (ox1 < b.width())
                    rowToBgr(b, row, int(ox1), int(b.width() - ox1), line + 3 * ox1);
            } else {
                rowToBgr(b, row, 0, b.width(), line);
            }
        }
    });
    return keepResult("MergeDIB", std::move(target));
}

} // namespace imaging
