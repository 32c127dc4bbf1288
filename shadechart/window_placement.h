#pragma once

#include "twips.h"

class QWidget;

namespace shadechart {

// Places a control at left, top, width and height in twips inside its parent.
void PlaceInTwips(QWidget& control, const Twips& twips, double left, double top, double width,
                  double height);

// Gives a window its outer size in twips. On this desktop the window manager draws its frame
// outside the window, so the window's own size stands for the outer size.
void SizeInTwips(QWidget& window, const Twips& twips, double width, double height);

// Centres a window on its screen: left = (screen width - window width) / 2 and
// top = (screen height - window height) / 2, in twips.
void CentreOnScreen(QWidget& window, const Twips& twips);

} // namespace shadechart
