#pragma once

// What colourising and merging share: the six boolean operators chosen with a panel's option
// buttons, and ApplyOverlay, which combines the picture buffer Picture2 (the source S) into the
// full-size picture buffer Picture1 (the destination D) and makes the result the working picture.

#include "imaging/raster_operation.h"

#include <QImage>
#include <QtGlobal>

namespace shell {
class Form1;
}

namespace compose {

// The raster operation of a panel's six option buttons, firstOption to firstOption + 5 in the
// order "Positif ou Négatif", "Positif et Positif", "Négatif (Positif ou Positif)", "Négatif et
// Positif", "Positif et/ou Positif", "Positif ou Positif": the options are examined in that order
// and the first one selected wins; when none of the first five is, the last one's (SRCPAINT).
imaging::RasterOperation SelectedOperation(const shell::Form1& form, int firstOption);

// Where a picture goes to be centred on a box, in twips: (box - picture) / 2 rounded to the
// nearest whole twip, halves to the even one. Negative when the picture is the larger.
qint32 CentredOffset(double boxTwips, double pictureTwips);

// A picture's width and height in twips, at the window's twips per pixel.
double WidthInTwips(const shell::Form1& form, const QImage& picture);
double HeightInTwips(const shell::Form1& form, const QImage& picture);

// `picture` drawn onto `box` at its own size with its top-left corner at (xTwips, yTwips), through
// the operation: what a panel's sample shows. Null when it cannot be drawn.
QImage DrawnAtTwips(const shell::Form1& form, const QImage& box, const QImage& picture,
                    qint32 xTwips, qint32 yTwips, imaging::RasterOperation op);

// Picture2 drawn onto Picture1's drawing with its top-left corner at (overlayX, overlayY) twips,
// through the operation; the parts of Picture2 outside Picture1 are lost and the parts of
// Picture1 it does not cover keep their pixels. The result, of Picture1's size in true colour,
// is written to the working file (a new file renamed over it), made the current picture and
// shown; the colour label does not change. The undo snapshot is the caller's. When the result
// cannot be made or written: failureText, the working file and currentDib stay as they were, and
// Picture1 may hold the drawing, so the caller gives it back the picture it had. True when the
// result stands.
bool ApplyOverlay(shell::Form1& form, imaging::RasterOperation op);

} // namespace compose
