#pragma once

// The eight orientations of EXIF and TIFF (also JPEG XL's and HEIF's encoders'), from their
// definition, for the suites that check pictures are read upright.

#include <QImage>
#include <QPoint>

namespace iotest {

// The picture as it is seen, from the definition of each orientation: where stored row 0 and
// stored column 0 lie on the screen.
inline QImage seen(const QImage& s, int orientation) {
    const int w = s.width(), h = s.height();
    const bool across = orientation >= 5;
    QImage v(across ? h : w, across ? w : h, QImage::Format_RGB32);
    for (int y = 0; y < v.height(); ++y)
        for (int x = 0; x < v.width(); ++x) {
            QPoint from;
            switch (orientation) {
            case 1:
                from = {x, y};
                break;
            case 2:
                from = {w - 1 - x, y};
                break;
            case 3:
                from = {w - 1 - x, h - 1 - y};
                break;
            case 4:
                from = {x, h - 1 - y};
                break;
            case 5:
                from = {y, x};
                break;
            case 6:
                from = {y, h - 1 - x};
                break;
            case 7:
                from = {w - 1 - y, h - 1 - x};
                break;
            default:
                from = {w - 1 - y, x};
                break;
            }
            v.setPixel(x, y, s.pixel(from));
        }
    return v;
}

} // namespace iotest
