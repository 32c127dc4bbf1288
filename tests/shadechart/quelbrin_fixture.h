#pragma once
// Shared by the Quelbrin suites: a window at a chosen twips ratio, slider settings, and the
// palette computed here independently, entry by entry, with single-precision steps.

#include "shadechart/shade_chart_window.h"
#include "shadechart/swatch.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QString>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace quelbrin_test {

using Rgb = std::array<int, 3>;

struct Window {
    shadechart::QuelbrinValues values;
    std::unique_ptr<shadechart::ShadeChartWindow> form;

    explicit Window(double twipsPerPixel = 15.0) {
        values.twips.perPixelX = twipsPerPixel;
        values.twips.perPixelY = twipsPerPixel;
        form = std::make_unique<shadechart::ShadeChartWindow>(values);
    }
    void setColours(const Rgb& left, const Rgb& right) {
        for (int i = 0; i < 3; ++i) {
            form->Slider(i + 1)->setValue(left[i]);
            form->Slider(i + 4)->setValue(right[i]);
        }
    }
    // The colour swatch k shows on the screen (its middle, as painted).
    QColor swatchColour(int k) const {
        const QImage shown = form->Picture(k)->grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }
};

// Entry k of one component: 0 and 255 from the sliders; between them floor(left + k * step)
// with step = (right - left) / 255 held as a float.
inline int referenceEntry(int left, int right, int k) {
    if (k == 0) return left;
    if (k == 255) return right;
    const float step = static_cast<float>(static_cast<double>(right - left) / 255.0);
    return static_cast<int>(std::floor(static_cast<double>(left) + k * static_cast<double>(step)));
}

inline std::vector<Rgb> referencePalette(const Rgb& left, const Rgb& right) {
    std::vector<Rgb> entries;
    for (int k = 0; k < 256; ++k)
        entries.push_back({referenceEntry(left[0], right[0], k),
                           referenceEntry(left[1], right[1], k),
                           referenceEntry(left[2], right[2], k)});
    return entries;
}

inline QByteArray referencePaletteFile(const Rgb& left, const Rgb& right) {
    QByteArray text = "JASC-PAL\r\n0100\r\n256\r\n";
    for (const Rgb& e : referencePalette(left, right))
        text += QByteArray::number(e[0]) + ' ' + QByteArray::number(e[1]) + ' ' +
                QByteArray::number(e[2]) + "\r\n";
    return text;
}

inline QColor toColour(const Rgb& c) {
    return QColor(c[0], c[1], c[2]);
}

} // namespace quelbrin_test

Q_DECLARE_METATYPE(quelbrin_test::Rgb)
