#include "twips_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
constexpr const char* placeProperty = "twipsRect";
}

void placeInTwips(QWidget& control, const Twips& twips, const QRectF& place) {
    control.setProperty(placeProperty, place);
    control.setGeometry(twips.toPixels(place));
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
    const double left = (twips.fromPixelsX(area.width()) - twips.fromPixelsX(window.width())) / 2;
    const double top = (twips.fromPixelsY(area.height()) - twips.fromPixelsY(window.height())) / 2;
    window.move(area.x() + twips.toPixelsX(left), area.y() + twips.toPixelsY(top));
}

} // namespace platform
