#pragma once

// The six boolean operators of the colour and merge panels as a user reads them on the panel
// (the option's place from the top, 0 to 5, its caption, its formula on S, the picture combined,
// and D, what lies under it), and a plain per-pixel drawing of S onto D for the expected pictures.

#include <QImage>
#include <QString>

#include <cmath>

namespace operator_table {

inline const char* const captions[6] = {"Positif ou Négatif",           "Positif et Positif",
                                        "Négatif (Positif ou Positif)", "Négatif et Positif",
                                        "Positif et/ou Positif",        "Positif ou Positif"};

inline int apply(int place, int s, int d) {
    switch (place) {
    case 0:
        return (~s | d) & 255; // MERGEPAINT
    case 1:
        return s & d; // SRCAND
    case 2:
        return ~(s | d) & 255; // NOTSRCERASE
    case 3:
        return s & ~d & 255; // SRCERASE
    case 4:
        return s ^ d; // SRCINVERT
    default:
        return s | d; // SRCPAINT
    }
}

inline QRgb apply(int place, QRgb s, QRgb d) {
    return qRgb(apply(place, qRed(s), qRed(d)), apply(place, qGreen(s), qGreen(d)),
                apply(place, qBlue(s), qBlue(d)));
}

// D with S drawn on it at (x, y) pixels through the operator, S cut at D's edges; in RGB888.
inline QImage drawn(const QImage& d, const QImage& s, int x, int y, int place) {
    QImage out = d.convertToFormat(QImage::Format_RGB888);
    for (int row = 0; row < out.height(); ++row)
        for (int col = 0; col < out.width(); ++col) {
            const int sx = col - x, sy = row - y;
            if (sx < 0 || sy < 0 || sx >= s.width() || sy >= s.height()) continue;
            out.setPixel(col, row, apply(place, s.pixel(sx, sy), out.pixel(col, row)));
        }
    return out;
}

// The pixel where a picture centred on a box starts: half the difference in twips, rounded to a
// whole twip with halves to the even one, then turned back into the nearest pixel.
inline int centredPixels(int boxPixels, int picturePixels, double twipsPerPixel = 15) {
    const double twips = std::nearbyint((boxPixels - picturePixels) * twipsPerPixel / 2);
    return int(std::nearbyint(twips / twipsPerPixel));
}

// Every pixel through the operator against one colour (the colour being D).
inline QImage coloured(const QImage& picture, QRgb colour, int place) {
    QImage out = picture.convertToFormat(QImage::Format_RGB888);
    for (int row = 0; row < out.height(); ++row)
        for (int col = 0; col < out.width(); ++col)
            out.setPixel(col, row, apply(place, out.pixel(col, row), colour));
    return out;
}

} // namespace operator_table
