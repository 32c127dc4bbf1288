#pragma once

// The main window's size and the screen's twips per pixel, as start-up lays the window out: what
// the display fits pictures into and what every place in twips is converted with.

#include "platform/twips.h"

namespace shell {

struct WindowLayout {
    // Single precision, as the fitting rule and the mouse positions compute with them.
    float twipsPerPixelX = 15;
    float twipsPerPixelY = 15;
    // The window's outer size in twips, which start-up makes the screen's work area.
    float widthTwips = 0;
    float heightTwips = 0;
    // Device pixels per pixel: the desktop's scale.
    float devicePixelRatio = 1;

    // The conversions of the window's places.
    platform::Twips twips() const { return {twipsPerPixelX, twipsPerPixelY}; }

    // A picture is shown one of its pixels per device pixel, whatever the desktop's scale, so its
    // pixel measures twips per pixel / device pixel ratio: 15 at 96 dpi, 12 at 125 %, 7.5 at 200 %.
    // Every size and position of a picture in twips (the fitting, the status text, the mouse's
    // picture pixels, the previews' placings) is converted with these.
    float pictureTwipsPerPixelX() const { return twipsPerPixelX / devicePixelRatio; }
    float pictureTwipsPerPixelY() const { return twipsPerPixelY / devicePixelRatio; }
    platform::Twips pictureTwips() const {
        return {pictureTwipsPerPixelX(), pictureTwipsPerPixelY()};
    }
    // The pixels of a place that shows a picture of this many pixels dot for dot.
    QSize pictureCovering(QSize picturePixels) const {
        return platform::coveringSize(picturePixels, devicePixelRatio);
    }
};

} // namespace shell
