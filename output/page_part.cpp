/*
 * Works out which pixels of a picture printed at its screen size fall on the printable area, and
 * where on the page they go. Sizes go from device pixels to twips, are cut at the printable edge,
 * then go back to device pixels for the target rectangle.
 */
#include "page_part.h"

#include <algorithm>
#include <cmath>

namespace output {

namespace {

// How many of `pixels` pixels of `twipsPerPixel` twips, starting at the offset, lie at least in
// part on `printableTwips`.
int pixelsOnPage(int pixels, double twipsPerPixel, double printableTwips) {
    // The picture starts 5 twips in, so that much less room is left: 1440 printable twips leave
    // 1435.
    const double room = printableTwips - printOffsetTwips;
    if (room <= 0 || pixels <= 0) return 0;
    // Rounding up counts a pixel cut by the edge: 1435 twips at 15 twips per pixel gives 96
    // pixels, or the picture's own width if it is smaller.
    return int(std::min<double>(pixels, std::ceil(room / twipsPerPixel)));
}

} // namespace

PagePart PartOnPage(QSize picture, const platform::Twips& twips, QSizeF printable, double dpiX,
                    double dpiY) {
    // There are 1440 twips to an inch, so at 600 dpi one device pixel is 2.4 twips.
    const double toTwipsX = 1440.0 / dpiX;
    const double toTwipsY = 1440.0 / dpiY;
    const int width = pixelsOnPage(picture.width(), twips.perPixelX, printable.width() * toTwipsX);
    const int height =
        pixelsOnPage(picture.height(), twips.perPixelY, printable.height() * toTwipsY);
    PagePart part;
    // A picture with no pixels, or a page with no room, gives an empty source and a default
    // target.
    if (width == 0 || height == 0) return part;
    part.source = QRect(0, 0, width, height);
    // Twips become device pixels again: at 600 dpi the 5-twip offset is about 2.08 pixels, and 96
    // pixels of 15 twips give 600 device pixels.
    part.target = QRectF(printOffsetTwips / toTwipsX, printOffsetTwips / toTwipsY,
                         width * twips.perPixelX / toTwipsX, height * twips.perPixelY / toTwipsY);
    return part;
}

} // namespace output
