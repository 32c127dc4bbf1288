#pragma once

class QScreen;

namespace platform {

// The screen as the window layout sees it: its size in twips (1/1440 inch) and the twips per
// pixel on each axis. Start-up takes it as a value so that a test can lay the window out for any
// screen; screenMetrics() reads the real one.
struct ScreenMetrics {
    float widthTwips = 0;
    float heightTwips = 0;
    float twipsPerPixelX = 15;
    float twipsPerPixelY = 15;
};

// 1440 / the logical DPI of each axis (15 at 96 dpi), and the screen's size in those twips.
ScreenMetrics screenMetrics(const QScreen* screen);

// The primary screen's metrics; 1024 x 768 pixels at 15 twips per pixel without a screen.
ScreenMetrics primaryScreenMetrics();

// A twips length turned into whole pixels, rounded to the nearest (halves to even).
int twipsToPixels(double twips, float twipsPerPixel);

} // namespace platform
