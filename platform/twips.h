#pragma once

// Twips (1/1440 inch), the unit every place and size of both programs' windows is given in. They
// are computed in twips and turned into pixels only here, with the screen's twips per pixel, so a
// test can lay a window out for any screen.

#include <QRect>
#include <QRectF>
#include <QSize>

class QScreen;

namespace platform {

// Rounds to the nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// The screen's twips per pixel on each axis, and the conversions that use them.
struct Twips {
    double perPixelX = 15.0;
    double perPixelY = 15.0;

    // 1440 / the screen's logical dots per inch (15 at 96 dpi); 15 when there is no screen.
    static Twips fromScreen(const QScreen* screen);

    // A length in twips as whole pixels, to the nearest (halves to even).
    int toPixelsX(double twips) const { return int(roundHalfEven(twips / perPixelX)); }
    int toPixelsY(double twips) const { return int(roundHalfEven(twips / perPixelY)); }
    double fromPixelsX(int pixels) const { return pixels * perPixelX; }
    double fromPixelsY(int pixels) const { return pixels * perPixelY; }

    // A rectangle given in twips. Its edges are converted, not its sizes, so boxes that touch or
    // overlap in twips touch or overlap in pixels by the same rule.
    QRect toPixels(double left, double top, double width, double height) const;
    QRect toPixels(const QRectF& twips) const;
};

// The screen as the main window's layout sees it: its size in twips, its work area and its twips
// per pixel. Start-up takes it as a value so that a test can lay the window out for any screen.
struct ScreenMetrics {
    float widthTwips = 0;
    float heightTwips = 0;
    float twipsPerPixelX = 15;
    float twipsPerPixelY = 15;
    // Device pixels per pixel of a place: the desktop's scale (1.25 at 125 %, 2 at 200 %). Places
    // in twips are laid out in pixels, which the platform scales; pictures are shown one of their
    // pixels per device pixel.
    float devicePixelRatio = 1;
    // The work area: the part of the desktop left to windows once its panels, docks and bars
    // have taken their place, where a maximised window goes. In twips from the top-left corner
    // of the desktop (which is the screen's own corner on a single screen). Empty: the whole
    // screen, from 0, 0.
    QRectF workAreaTwips;

    // The work area, or the whole screen when none is given.
    QRectF workArea() const;
};

// The screen's size and work area in the twips of Twips::fromScreen; 1024 x 768 pixels at 15
// twips per pixel without a screen.
ScreenMetrics screenMetrics(const QScreen* screen);

// The primary screen's metrics.
ScreenMetrics primaryScreenMetrics();

// The size in pixels of a place that shows `devicePixels` device pixels whole, at the device pixel
// ratio: rounded up, so that no row or column of a picture shown dot for dot is cut off. At a
// ratio of 1, the size itself.
QSize coveringSize(QSize devicePixels, double devicePixelRatio);

// The device pixels a place of `pixels` pixels covers whole at the ratio: rounded down, so that
// a picture made at this size stays inside the place (at 1.5, 193 pixels cover 289). At a ratio
// of 1, the size itself.
QSize wholeDevicePixels(QSize pixels, double devicePixelRatio);

} // namespace platform
