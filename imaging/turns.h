#pragma once

// The quarter turns and the left-right mirror of RotateDIB and MirrorDIB on a picture of the
// pixel store, for the library's own use (readers turning a photo upright). Each gives a new
// picture of the same format and palette, or a null image after reporting why under routine.

#include <QImage>

namespace imaging {

// degrees: 90 (clockwise), 180 or 270.
QImage rotatedPicture(const char* routine, const QImage& source, int degrees);
QImage mirroredPicture(const char* routine, const QImage& source);

} // namespace imaging
