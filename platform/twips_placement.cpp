/*
 * Places widgets from rectangles in twips and stores that rectangle on the widget, so
 * placeAgainInTwips can convert it again with another screen's twips. A widget whose size was
 * given in pixels is marked, so placing it again keeps its pixel size rather than recomputing it
 * from twips.
 */
#include "twips_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
// Dynamic properties carry the twips place on the widget itself, so no separate table has to track
// widgets.
constexpr const char* placeProperty = "twipsRect";
constexpr const char* sizedProperty = "twipsSizedByPicture"; // the size is given in pixels
} // namespace

void placeInTwips(QWidget& control, const Twips& twips, const QRectF& place) {
    control.setProperty(placeProperty, place);
    // Clearing the flag makes a widget placed earlier by picture size follow twips from now on.
    control.setProperty(sizedProperty, false);
    control.setGeometry(twips.toPixels(place));
}

void placeSizedInTwips(QWidget& control, const Twips& twips, const QPointF& topLeft,
                       const QSize& pixels) {
    // Stores the pixel size turned into twips, so twipsPlace still gives a full rectangle; at 15
    // twips per pixel, 32 x 32 pixels give 480 x 480.
    control.setProperty(placeProperty, QRectF(topLeft, QSizeF(twips.fromPixelsX(pixels.width()),
                                                              twips.fromPixelsY(pixels.height()))));
    control.setProperty(sizedProperty, true);
    control.setGeometry(
        QRect(QPoint(twips.toPixelsX(topLeft.x()), twips.toPixelsY(topLeft.y())), pixels));
}

void placeSizedInTwips(QWidget& control, const Twips& twips, const QRectF& place) {
    placeSizedInTwips(control, twips, place.topLeft(),
                      QSize(twips.toPixelsX(place.width()), twips.toPixelsY(place.height())));
    // Overwrites the rectangle rebuilt from rounded pixels with the original, so repeated
    // re-placing does not build up rounding error.
    control.setProperty(placeProperty, place);
}

void placeAgainInTwips(QWidget& control, const Twips& twips) {
    const QRectF place = twipsPlace(control);
    // A widget never placed in twips has no stored rectangle, so it is left alone.
    if (place.isNull()) return;
    if (control.property(sizedProperty).toBool())
        placeSizedInTwips(control, twips, place);
    else
        placeInTwips(control, twips, place);
}

QRectF twipsPlace(const QWidget& control) {
    return control.property(placeProperty).toRectF();
}

void sizeInTwips(QWidget& window, const Twips& twips, double width, double height) {
    window.resize(twips.toPixelsX(width), twips.toPixelsY(height));
}

void centreOnScreen(QWidget& window, const Twips& twips) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    // The margin is worked out in twips and converted once. A 1920-pixel screen and a 800-pixel
    // window at 15 twips per pixel give (28800 - 12000) / 2 = 8400 twips, which is 560 pixels,
    // added to the screen's own x.
    const double left = (twips.fromPixelsX(area.width()) - twips.fromPixelsX(window.width())) / 2;
    const double top = (twips.fromPixelsY(area.height()) - twips.fromPixelsY(window.height())) / 2;
    window.move(area.x() + twips.toPixelsX(left), area.y() + twips.toPixelsY(top));
}

} // namespace platform
