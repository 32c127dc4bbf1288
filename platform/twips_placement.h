#pragma once

// Placing controls and windows by their twips geometry. The twips rectangle given to a control is
// kept on it, so later code measures it in twips without rounding twice.

#include "twips.h"

#include <QRectF>

class QWidget;

namespace platform {

// Places a control inside its parent at a rectangle given in twips.
void placeInTwips(QWidget& control, const Twips& twips, const QRectF& place);
inline void placeInTwips(QWidget& control, const Twips& twips, double left, double top,
                         double width, double height) {
    placeInTwips(control, twips, QRectF(left, top, width, height));
}

// The twips rectangle last given to placeInTwips (an empty rectangle when never placed).
QRectF twipsPlace(const QWidget& control);

// Gives a window its outer size in twips. On this desktop the window manager draws its frame
// outside the window, so the window's own size stands for the outer size.
void sizeInTwips(QWidget& window, const Twips& twips, double width, double height);

// Centres a window on its screen: left = (screen width - window width) / 2 and
// top = (screen height - window height) / 2, in twips.
void centreOnScreen(QWidget& window, const Twips& twips);

} // namespace platform
