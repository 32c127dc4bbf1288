/*
 * Places widgets from twips rectangles: setTwipsGeometry stores the rectangle in the twipsRect
 * property and converts each of its four components to pixels, and twipsGeometry reads that
 * property back.
 */
#include "twips_layout.h"

#include "platform/twips.h"

#include <QVariant>
#include <QWidget>

namespace shell {

void setTwipsGeometry(QWidget* widget, const QRectF& twips, float twipsPerPixelX,
                      float twipsPerPixelY) {
    using platform::twipsToPixels;
    widget->setProperty("twipsRect", twips);
    widget->setGeometry(twipsToPixels(twips.left(), twipsPerPixelX),
                        twipsToPixels(twips.top(), twipsPerPixelY),
                        twipsToPixels(twips.width(), twipsPerPixelX),
                        twipsToPixels(twips.height(), twipsPerPixelY));
}

QRectF twipsGeometry(const QWidget* widget) {
    return widget->property("twipsRect").toRectF();
}

} // namespace shell
