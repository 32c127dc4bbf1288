#pragma once

// Small pictures for the routine suites, made in the test: true colour, 8-bit palette and 1-bit,
// in sizes that need row padding. Every pixel differs from its neighbours in a known way.

#include "held.h"
#include "imaging/dib.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <vector>

namespace routine_pictures {

enum class Kind { True, Palette, Mono };

inline const char* kindName(Kind k) {
    return k == Kind::True ? "true" : k == Kind::Palette ? "palette" : "mono";
}

inline QImage make(Kind kind, int w, int h) {
    if (kind == Kind::True) {
        QImage p(w, h, QImage::Format_BGR888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.setPixel(
                    x, y,
                    qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * y * 7 + 3) & 255));
        return p;
    }
    if (kind == Kind::Palette) {
        QImage p(w, h, QImage::Format_Indexed8);
        p.setColorTable({qRgb(10, 20, 30), qRgb(200, 0, 0), qRgb(0, 180, 0), qRgb(0, 0, 250),
                         qRgb(255, 255, 255)});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.setPixel(x, y, uint((x * 3 + y * 2 + x * y) % 5));
        return p;
    }
    QImage p(w, h, QImage::Format_Mono);
    p.setColorTable({qRgb(0, 0, 0), qRgb(250, 240, 10)});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, uint(((x * 7) ^ (y * 3)) % 3 == 0));
    return p;
}

// The colour of a pixel, whatever the format.
inline QRgb colourAt(const QImage& p, int x, int y) {
    return p.pixel(x, y) | 0xff000000u;
}

// Same format, size, palette and pixels (every pixel, padding bits aside).
inline bool samePicture(const QImage& a, const QImage& b) {
    if (a.format() != b.format() || a.size() != b.size() || a.colorTable() != b.colorTable())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.colorCount() ? a.pixelIndex(x, y) != b.pixelIndex(x, y)
                               : a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    return true;
}

inline int distinctColours(const QImage& p) {
    std::vector<QRgb> seen;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            seen.push_back(colourAt(p, x, y));
    std::sort(seen.begin(), seen.end());
    return int(std::unique(seen.begin(), seen.end()) - seen.begin());
}

// Adds rows "kind WxH" for the usual kinds and sizes: 1 x 1, odd widths, a tall and a wide one.
inline void addPictureRows() {
    QTest::addColumn<QImage>("picture");
    for (Kind kind : {Kind::True, Kind::Palette, Kind::Mono})
        for (QSize s :
             {QSize(1, 1), QSize(3, 2), QSize(5, 7), QSize(17, 4), QSize(9, 33), QSize(70, 3)})
            QTest::addRow("%s %dx%d", kindName(kind), s.width(), s.height())
                << make(kind, s.width(), s.height());
}

} // namespace routine_pictures
