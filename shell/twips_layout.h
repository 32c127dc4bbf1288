#pragma once

#include <QRectF>

class QWidget;

namespace shell {

// Places a widget by its twips geometry inside its parent, converted with the twips per pixel of
// each axis. The twips rectangle is kept on the widget (property "twipsRect"), so that later code
// measures in twips without rounding twice.
void setTwipsGeometry(QWidget* widget, const QRectF& twips, float twipsPerPixelX,
                      float twipsPerPixelY);

// The twips geometry last given to setTwipsGeometry (an empty rectangle when never set).
QRectF twipsGeometry(const QWidget* widget);

} // namespace shell
