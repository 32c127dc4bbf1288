#pragma once

// A picture with transparency, as a drawing program or a web page offers a logo on the clipboard
// (image/png with alpha), and what it must become once taken: laid on white as every reader lays
// transparency, half transparency blended.

#include <QImage>

#include <cmath>

namespace support {

// A black square on a transparent ground, with a red band at half opacity across it.
inline QImage transparentLogo(int width, int height) {
    QImage logo(width, height, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = width / 4; x < width * 3 / 4; ++x)
            logo.setPixel(x, y, qRgba(0, 0, 0, 255));
    for (int x = 0; x < width; ++x)
        logo.setPixel(x, height / 2, qRgba(255, 0, 0, 128));
    return logo;
}

// The picture laid on white, in 24 bits: each channel c at opacity a gives
// (c * a + 255 * (255 - a)) / 255 to the nearest.
inline QImage onWhite(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB888);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            const int a = qAlpha(c);
            auto lay = [a](int channel) {
                return int(std::lround((channel * a + 255.0 * (255 - a)) / 255.0));
            };
            out.setPixel(x, y, qRgb(lay(qRed(c)), lay(qGreen(c)), lay(qBlue(c))));
        }
    return out;
}

} // namespace support
