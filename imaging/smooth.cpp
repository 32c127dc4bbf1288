// SmoothDIB: a 3 x 3 binomial smoothing (weights 1 2 1 across and down, divided by 16, rounded)
// in true colour. Pixels beyond the edges repeat the edge pixels. Done as two 1 2 1 passes: each
// band of rows keeps the horizontal sums of three source rows in 16-bit buffers.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "routine_support.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace imaging {

namespace {

// Horizontal 1 2 1 sums of one row of w BGR pixels (3w bytes).
void horizontalSums(const uchar* __restrict s, std::uint16_t* __restrict h, int w) {
    const int n = 3 * w;
    if (w == 1) {
        for (int i = 0; i < 3; ++i)
            h[i] = std::uint16_t(4 * s[i]);
        return;
    }
    for (int i = 0; i < 3; ++i)
        h[i] = std::uint16_t(3 * s[i] + s[i + 3]);
    for (int i = 3; i < n - 3; ++i)
        h[i] = std::uint16_t(s[i - 3] + 2 * s[i] + s[i + 3]);
    for (int i = n - 3; i < n; ++i)
        h[i] = std::uint16_t(s[i - 3] + 3 * s[i]);
}

// Vertical 1 2 1 of three rows of horizontal sums, divided by 16 and rounded. The sums are at
// most 4 x 255, so 16 bits hold the total (16 x 255 + 8).
void verticalSums(const std::uint16_t* __restrict above, const std::uint16_t* __restrict here,
                  const std::uint16_t* __restrict below, uchar* __restrict out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = uchar(std::uint16_t(above[i] + 2 * here[i] + below[i] + 8) >> 4);
}

} // namespace

DibHandle SmoothDIB(DibHandle dib, int strength) {
    // Every caller passes 1, the one strength there is.
    Q_UNUSED(strength);
    const QImage picture = pictureOf(dib, "SmoothDIB");
    if (picture.isNull()) return 0;
    const QImage source = trueColourOf("SmoothDIB", picture);
    if (source.isNull()) return 0;
    QImage target = newPicture("SmoothDIB", source.width(), source.height(), QImage::Format_BGR888);
    if (target.isNull()) return 0;
    const int w = source.width(), h = source.height(), n = 3 * w;
    const uchar* in = source.constBits();
    const qsizetype stride = source.bytesPerLine();
    uchar* out = target.bits();
    std::atomic<bool> outOfMemory = false;
    forRowBands(h, 3 * stride, [&](int y0, int y1) {
        std::unique_ptr<std::uint16_t[]> buffer(new (std::nothrow)
                                                    std::uint16_t[3 * std::size_t(n)]);
        if (!buffer) {
            outOfMemory = true;
            return;
        }
        // sums[k] holds the horizontal sums of source row rowOf[k].
        std::uint16_t* sums[3] = {buffer.get(), buffer.get() + n, buffer.get() + 2 * n};
        int rowOf[3] = {-1, -1, -1};
        auto sumsOf = [&](int row) -> const std::uint16_t* {
            row = std::clamp(row, 0, h - 1);
            const int k = row % 3;
            if (rowOf[k] != row) {
                horizontalSums(in + row * stride, sums[k], w);
                rowOf[k] = row;
            }
            return sums[k];
        };
        for (int y = y0; y < y1; ++y) {
            const std::uint16_t* above = sumsOf(y - 1);
            const std::uint16_t* here = sumsOf(y);
            const std::uint16_t* below = sumsOf(y + 1);
            verticalSums(above, here, below, out + y * stride, n);
        }
    });
    if (outOfMemory) return keepResult("SmoothDIB", QImage());
    return keepResult("SmoothDIB", std::move(target));
}

} // namespace imaging
