#pragma once

// Where a picture printed at its natural size lies on the page: its corner 5 twips from the
// printable area's corner, each pixel as large as on the screen (twips per pixel). Only the part
// that lies on the printable area is drawn, so a big photo makes neither a long drawing nor a
// big print job.

#include "platform/twips.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace output {

// The picture's offset from the printable area's corner, in twips.
inline constexpr double printOffsetTwips = 5;

struct PagePart {
    QRect source;  // the pixels that lie, at least in part, on the printable area; empty if none
    QRectF target; // where they go, in the printer's device pixels from the printable area's
                   // corner: source's size in twips at the printer's resolution
};

// picture: the picture's size in pixels; printable: the printable area in device pixels;
// dpiX, dpiY: the printer's resolution.
PagePart PartOnPage(QSize picture, const platform::Twips& twips, QSizeF printable, double dpiX,
                    double dpiY);

} // namespace output
