/*
 * Converts twips to pixels and back using each screen's logical dots per inch, and converts
 * between pixels and device pixels by the scale ratio. Rectangles are converted edge by edge.
 * screenMetrics gathers one screen's size, work area, twips per pixel and scale into a value a
 * layout can take.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform {

// Works below zero too: -2.5 gives floor -3 and fraction 0.5, and since -3 is odd the result is
// -2.
double roundHalfEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5) return down + 1.0;
    if (fraction < 0.5) return down;
    // For an exact half, down is kept when even and the next integer is taken otherwise: 2.5 gives
    // 2, 3.5 gives 4.
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

Twips Twips::fromScreen(const QScreen* screen) {
    Twips twips;
    if (screen == nullptr) return twips;
    // A screen that reports no dpi keeps the 15 default rather than dividing by zero.
    if (screen->logicalDotsPerInchX() > 0) twips.perPixelX = 1440.0 / screen->logicalDotsPerInchX();
    if (screen->logicalDotsPerInchY() > 0) twips.perPixelY = 1440.0 / screen->logicalDotsPerInchY();
    return twips;
}

QRect Twips::toPixels(double left, double top, double width, double height) const {
    const int x = toPixelsX(left);
    const int y = toPixelsY(top);
    // At 15 twips per pixel, left 100 and width 100 give x = 7 (6.67) and right = 13 (13.33), so
    // width 6. Rounding the width alone would give 7 and overlap the next box.
    return QRect(x, y, toPixelsX(left + width) - x, toPixelsY(top + height) - y);
}

QRect Twips::toPixels(const QRectF& twips) const {
    return toPixels(twips.left(), twips.top(), twips.width(), twips.height());
}

QRectF ScreenMetrics::workArea() const {
    // An empty stored work area means none was given, so the whole screen from 0, 0 is used.
    if (!workAreaTwips.isEmpty()) return workAreaTwips;
    return QRectF(0, 0, widthTwips, heightTwips);
}

ScreenMetrics screenMetrics(const QScreen* screen) {
    const Twips twips = Twips::fromScreen(screen);
    ScreenMetrics m;
    m.twipsPerPixelX = float(twips.perPixelX);
    m.twipsPerPixelY = float(twips.perPixelY);
    if (screen != nullptr && screen->devicePixelRatio() > 0)
        m.devicePixelRatio = float(screen->devicePixelRatio());
    // Without a screen, 1024 x 768 pixels at 15 twips per pixel give 15360 x 11520 twips.
    const QRect whole = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    m.widthTwips = float(whole.width()) * m.twipsPerPixelX;
    m.heightTwips = float(whole.height()) * m.twipsPerPixelY;
    // The desktop reports its work area in pixels (the X11 _NET_WORKAREA); where it reports none,
    // the work area is the whole screen.
    const QRect work = screen != nullptr ? screen->availableGeometry() : whole;
    m.workAreaTwips = QRectF(twips.fromPixelsX(work.x()), twips.fromPixelsY(work.y()),
                             twips.fromPixelsX(work.width()), twips.fromPixelsY(work.height()));
    return m;
}

QSize coveringSize(QSize devicePixels, double devicePixelRatio) {
    // A ratio of 1, or one that is zero, negative or NaN, returns the size unchanged.
    if (devicePixelRatio == 1 || !(devicePixelRatio > 0)) return devicePixels;
    // A tolerance for the ratio's rounding: 301 device pixels at 1.25 must not cover 242 pixels.
    const auto covering = [devicePixelRatio](int device) {
        // The epsilon keeps an exact quotient that comes out a hair too high from rounding up one
        // too many. 301 device pixels at 1.25 give 240.8, which rounds up to 241.
        return int(std::ceil(double(device) / devicePixelRatio - 1e-9));
    };
    return QSize(covering(devicePixels.width()), covering(devicePixels.height()));
}

QSize wholeDevicePixels(QSize pixels, double devicePixelRatio) {
    if (devicePixelRatio == 1 || !(devicePixelRatio > 0)) return pixels;
    const auto whole = [devicePixelRatio](int length) {
        // The epsilon keeps an exact product that comes out a hair too low from losing a pixel:
        // 100 pixels at 1.25 give 125.
        return int(std::floor(double(length) * devicePixelRatio + 1e-9));
    };
    return QSize(whole(pixels.width()), whole(pixels.height()));
}

ScreenMetrics primaryScreenMetrics() {
    return screenMetrics(QGuiApplication::primaryScreen());
}

} // namespace platform
