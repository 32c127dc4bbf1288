// ZoomDIB: scaling by a percentage across and down. The new size is round(width x px / 100) by
// round(height x py / 100), at least 1 x 1. Shrinking averages the area each new pixel covers;
// enlarging interpolates bilinearly (Qt's smooth scaling does both, on all cores).
//
// A palette picture keeps its palette when every pixel of the scaled picture is one of its
// palette colours (a 100 % scale, areas of one colour); as soon as the smoothing made a colour
// of its own the result is in true colour.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "pixel_store.h"
#include "routine_support.h"

#include <algorithm>
#include <vector>

namespace imaging {

namespace {

std::int64_t scaledLength(int length, int percent) {
    return std::max<std::int64_t>(1, (std::int64_t(length) * percent + 50) / 100);
}

// The scaled picture as indices into the source's palette, or a null image when one of its
// pixels is not a palette colour.
QImage backToPalette(const QImage& scaled, const QImage& source) {
    const QList<QRgb> table = source.colorTable();
    std::vector<std::pair<QRgb, uchar>> lookup; // sorted by colour, first index of a colour wins
    for (int i = table.size() - 1; i >= 0; --i) lookup.emplace_back(table[i] & 0xffffff, uchar(i));
    std::stable_sort(lookup.begin(), lookup.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QImage indexed(scaled.size(), QImage::Format_Indexed8);
    if (indexed.isNull()) return {};
    for (int y = 0; y < scaled.height(); ++y) {
        const uchar* s = scaled.constScanLine(y);
        uchar* o = indexed.scanLine(y);
        for (int x = 0; x < scaled.width(); ++x) {
            const QRgb c = QRgb(s[3 * x + 2]) << 16 | QRgb(s[3 * x + 1]) << 8 | s[3 * x];
            const auto it = std::lower_bound(lookup.begin(), lookup.end(), c,
                                             [](const auto& e, QRgb v) { return e.first < v; });
            if (it == lookup.end() || it->first != c) return {};
            o[x] = it->second;
        }
    }
    indexed.setColorTable(table);
    if (source.format() == QImage::Format_Mono) return indexed.convertToFormat(QImage::Format_Mono, table);
    return indexed;
}

} // namespace

DibHandle ZoomDIB(DibHandle dib, int percentX, int percentY) {
    const QImage source = pictureOf(dib, "ZoomDIB");
    if (source.isNull()) return 0;
    if (percentX < 1 || percentY < 1) {
        reportFailure("ZoomDIB", {},
                      QStringLiteral("percentage %1 x %2 below 1").arg(percentX).arg(percentY));
        return 0;
    }
    const std::int64_t w = scaledLength(source.width(), percentX);
    const std::int64_t h = scaledLength(source.height(), percentY);
    if (!sizeAllowed("ZoomDIB", w, h, 24)) return 0;
    QImage scaled = source.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) return keepResult("ZoomDIB", scaled);
    if (scaled.format() != QImage::Format_BGR888) scaled = scaled.convertToFormat(QImage::Format_BGR888);
    if (isPalettePicture(source)) {
        QImage kept = backToPalette(scaled, source);
        if (!kept.isNull()) return keepResult("ZoomDIB", std::move(kept));
    }
    // At 100 % Qt hands back the source itself: sharing it is safe, pictures are never changed.
    return keepResult("ZoomDIB", std::move(scaled));
}

} // namespace imaging
