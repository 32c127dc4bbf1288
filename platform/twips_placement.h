#pragma once

// Placing controls and windows by their twips geometry. The twips rectangle given to a control is
// kept on it, so later code measures it in twips without rounding twice.

#include "twips.h"

#include <QRectF>
#include <QSize>

class QWidget;

namespace platform {

// Places a control inside its parent at a rectangle given in twips.
void placeInTwips(QWidget& control, const Twips& twips, const QRectF& place);
inline void placeInTwips(QWidget& control, const Twips& twips, double left, double top,
                         double width, double height) {
    placeInTwips(control, twips, QRectF(left, top, width, height));
}

// Places a control whose size comes from its picture (a view, a preview, a sample box): its
// top-left corner at a point given in twips, its size exactly `pixels`, wherever the corner
// falls. Converting both edges of such a box would give it a column or a row more or less
// whenever its corner falls on half a pixel, which a centred view often does.
void placeSizedInTwips(QWidget& control, const Twips& twips, const QPointF& topLeft,
                       const QSize& pixels);
// The same for a box given in twips: the corner converted as a point, the size as a size
// (width / twips per pixel, to the nearest).
void placeSizedInTwips(QWidget& control, const Twips& twips, const QRectF& place);

// Places a control again by the rule it was placed with, after the twips per pixel changed.
void placeAgainInTwips(QWidget& control, const Twips& twips);

// The twips rectangle a control was last placed at (an empty rectangle when never placed).
QRectF twipsPlace(const QWidget& control);

// Gives a window its outer size in twips. On this desktop the window manager draws its frame
// outside the window, so the window's own size stands for the outer size.
void sizeInTwips(QWidget& window, const Twips& twips, double width, double height);

// Centres a window on its screen: left = (screen width - window width) / 2 and
// top = (screen height - window height) / 2, in twips.
void centreOnScreen(QWidget& window, const Twips& twips);

} // namespace platform
