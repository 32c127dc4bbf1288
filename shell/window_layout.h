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

    platform::Twips twips() const { return {twipsPerPixelX, twipsPerPixelY}; }
};

} // namespace shell
