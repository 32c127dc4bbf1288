/*
 * Converts positions and sizes given in twips into widget geometry through a Twips ratio, and
 * centres windows on their screen.
 */
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace shadechart {

void PlaceInTwips(QWidget& control, const Twips& twips, double left, double top, double width,
                  double height) {
    control.setGeometry(twips.toPixels(left, top, width, height));
}

void SizeInTwips(QWidget& window, const Twips& twips, double width, double height) {
    window.resize(twips.toPixelsX(width), twips.toPixelsY(height));
}

void CentreOnScreen(QWidget& window, const Twips& twips) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // When there is no screen at all, the window stays where it is.
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    // For example, at 15 twips per pixel, a 1920-pixel screen and a 400-pixel window give (28800 -
    // 6000) / 2 = 11400 twips, which is 760 pixels.
    const double left = (twips.fromPixelsX(area.width()) - twips.fromPixelsX(window.width())) / 2;
    const double top = (twips.fromPixelsY(area.height()) - twips.fromPixelsY(window.height())) / 2;
    // Adding the area's origin places the window on a screen that does not start at (0, 0).
    window.move(area.x() + twips.toPixelsX(left), area.y() + twips.toPixelsY(top));
}

} // namespace shadechart
