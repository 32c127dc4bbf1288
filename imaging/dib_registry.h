#pragma once

// The table of live pictures behind the DibHandles. Handles count up from 1 and are never reused
// while the program runs, so a stale handle can never name a newer picture.

#include "dib.h"

#include <QImage>

namespace imaging {

// Registers a picture already in the pixel store; 0 for a null image or when handles run out.
DibHandle registerPicture(QImage picture);

// The picture named by a handle, or a null image. When it is null and routine is given, the
// failure is reported as "routine: unknown handle N".
QImage pictureOf(DibHandle dib, const char* routine = nullptr);

// Removes a handle; returns false when it named nothing.
bool releasePicture(DibHandle dib);

} // namespace imaging
