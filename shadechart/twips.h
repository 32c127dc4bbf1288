#pragma once

#include <QRect>

class QScreen;

namespace shadechart {

// Rounds to the nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// The screen's twips per pixel (1/1440 inch per twip). Every place and size of the windows is
// computed in twips and converted to pixels only here, so a test can set any ratio.
struct Twips {
    double perPixelX = 15.0;
    double perPixelY = 15.0;

    // 1440 / the screen's logical dots per inch (15 at 96 dpi); 15 when there is no screen.
    static Twips fromScreen(const QScreen* screen);

    int toPixelsX(double twips) const { return int(roundHalfEven(twips / perPixelX)); }
    int toPixelsY(double twips) const { return int(roundHalfEven(twips / perPixelY)); }
    double fromPixelsX(int pixels) const { return pixels * perPixelX; }
    double fromPixelsY(int pixels) const { return pixels * perPixelY; }

    // A rectangle given by its left, top, width and height in twips. Both edges are converted,
    // so boxes that touch or overlap in twips touch or overlap in pixels by the same rule.
    QRect toPixels(double left, double top, double width, double height) const;
};

} // namespace shadechart
