#include "raster_operation.h"

#include "error_report.h"
#include "pixel_store.h"
#include "routine_support.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace imaging {

namespace {

const char* const routineName = "DrawWithRasterOperation";

// out[i] = op(s[i], d[i]) over n bytes. The operation is a template argument so that each loop
// is one vector instruction per 16 bytes; d and out may be the same row.
template <RasterOperation op>
void combineBytes(const uchar* __restrict s, const uchar* d, uchar* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = RasterOperationByte(op, s[i], d[i]);
}

using CombineBytes = void (*)(const uchar*, const uchar*, uchar*, std::size_t);

CombineBytes combinerOf(RasterOperation op) {
    switch (op) {
    case RasterOperation::MergePaint:
        return combineBytes<RasterOperation::MergePaint>;
    case RasterOperation::SourceAnd:
        return combineBytes<RasterOperation::SourceAnd>;
    case RasterOperation::NotSourceErase:
        return combineBytes<RasterOperation::NotSourceErase>;
    case RasterOperation::SourceErase:
        return combineBytes<RasterOperation::SourceErase>;
    case RasterOperation::SourceInvert:
        return combineBytes<RasterOperation::SourceInvert>;
    case RasterOperation::SourcePaint:
        return combineBytes<RasterOperation::SourcePaint>;
    }
    return combineBytes<RasterOperation::SourcePaint>;
}

bool inStore(const QImage& picture) {
    return picture.format() == QImage::Format_BGR888 || isPalettePicture(picture);
}

} // namespace

namespace {

// S drawn onto d at (x, y) into `out`, a BGR888 picture of d's size. When `out` is d itself
// (inPlace), the rows and columns S does not cover are left alone.
void drawInto(const QImage& d, const QImage& s, std::int64_t x, std::int64_t y, RasterOperation op,
              QImage& out, bool inPlace) {
    const int width = d.width();
    // The part of S that lands on D, in D's pixels; computed in 64 bits, since a corner far
    // outside D must not wrap round into it.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = s.isNull() ? 0 : std::min<std::int64_t>(x + s.width(), width);
    const std::int64_t y1 = s.isNull() ? 0 : std::min<std::int64_t>(y + s.height(), d.height());
    const bool overlaps = x0 < x1 && y0 < y1;
    if (inPlace && !overlaps) return;
    const std::size_t left = 3 * std::size_t(overlaps ? x0 : 0);
    const std::size_t covered = overlaps ? 3 * std::size_t(x1 - x0) : 0;
    const std::size_t rowBytes = 3 * std::size_t(width);
    const bool directD = d.format() == QImage::Format_BGR888;
    const bool directS = s.format() == QImage::Format_BGR888;
    const CombineBytes combine = combinerOf(op);
    // Row addresses from one bits() call: scanLine() on the threads would each count a detach.
    uchar* const outBits = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    const uchar* const dBits = inPlace ? outBits : d.constBits();
    const int firstRow = inPlace ? int(y0) : 0;
    const int endRow = inPlace ? int(y1) : d.height();

    forRowBands(endRow - firstRow, std::int64_t(rowBytes) * 2, [&](int r0, int r1) {
        std::vector<uchar> sourceRow(directS ? 0 : covered);
        for (int row = firstRow + r0; row < firstRow + r1; ++row) {
            uchar* line = outBits + row * outStride;
            const bool coveredRow = overlaps && row >= y0 && row < y1;
            if (!coveredRow) {
                rowToBgr(d, row, 0, width, line);
                continue;
            }
            const uchar* sBytes = nullptr;
            if (directS) {
                sBytes = s.constScanLine(int(row - y)) + 3 * std::size_t(x0 - x);
            } else {
                rowToBgr(s, int(row - y), int(x0 - x), int(x1 - x0), sourceRow.data());
                sBytes = sourceRow.data();
            }
            if (inPlace) {
                combine(sBytes, line + left, line + left, covered);
            } else if (directD) {
                // One pass: D's bytes are read once, beside S's, and the row written once.
                const uchar* dRow = dBits + row * d.bytesPerLine();
                std::memcpy(line, dRow, left);
                combine(sBytes, dRow + left, line + left, covered);
                std::memcpy(line + left + covered, dRow + left + covered,
                            rowBytes - left - covered);
            } else {
                rowToBgr(d, row, 0, width, line);
                combine(sBytes, line + left, line + left, covered);
            }
        }
    });
}

} // namespace

QImage DrawWithRasterOperation(const QImage& destination, const QImage& source, std::int64_t x,
                               std::int64_t y, RasterOperation op) {
    if (destination.isNull()) {
        reportFailure(routineName, {}, QStringLiteral("no picture to draw on"));
        return {};
    }
    const QImage d = inStore(destination) ? destination : toPixelStore(destination);
    const QImage s = source.isNull() || inStore(source) ? source : toPixelStore(source);
    QImage out = newPicture(routineName, d.width(), d.height(), QImage::Format_BGR888);
    if (out.isNull()) return out;
    drawInto(d, s, x, y, op, out, false);
    return out;
}

bool DrawOnWithRasterOperation(QImage& destination, const QImage& source, std::int64_t x,
                               std::int64_t y, RasterOperation op) {
    if (destination.format() == QImage::Format_BGR888 && destination.isDetached() &&
        destination.cacheKey() != source.cacheKey()) {
        const QImage s = source.isNull() || inStore(source) ? source : toPixelStore(source);
        drawInto(destination, s, x, y, op, destination, true);
        return true;
    }
    QImage out = DrawWithRasterOperation(destination, source, x, y, op);
    if (out.isNull()) return false;
    destination = std::move(out);
    return true;
}

QImage SolidPicture(int width, int height, QRgb colour) {
    QImage out = newPicture("SolidPicture", width, height, QImage::Format_BGR888);
    if (out.isNull()) return out;
    std::vector<uchar> row(3 * std::size_t(width));
    for (std::size_t i = 0; i < row.size(); i += 3) {
        row[i] = uchar(qBlue(colour));
        row[i + 1] = uchar(qGreen(colour));
        row[i + 2] = uchar(qRed(colour));
    }
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    forRowBands(height, std::int64_t(row.size()), [&](int r0, int r1) {
        for (int y = r0; y < r1; ++y)
            std::memcpy(bits + y * stride, row.data(), row.size());
    });
    return out;
}

} // namespace imaging
