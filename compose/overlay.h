#pragma once

// What colourising and merging share: the six boolean operators chosen with a panel's option
// buttons, and ApplyOverlay, which combines a source picture S into a destination D and makes the
// result the working picture.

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

// `source` (S) drawn onto `destination` (D) with its top-left corner at (xTwips, yTwips),
// through the operation; the parts of S outside D are lost and the parts of D it does not cover
// keep their pixels. The result, of D's size in true colour, is written to the working file (a
// new file renamed over it), made the current picture and shown; the colour label does not
// change. The undo snapshot is the caller's. D is the caller's own picture, drawn on where it lies
// when nothing else shares its pixels. When the result cannot be made or written: failureText, and
// the working file, currentDib and the view stay as they were. True when the result stands.
bool ApplyOverlay(shell::Form1& form, QImage destination, const QImage& source, qint32 xTwips,
                  qint32 yTwips, imaging::RasterOperation op);

} // namespace compose
