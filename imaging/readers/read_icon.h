#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes the largest bitmap of an icon or cursor file (ICONDIR, then a DIB of 1, 4, 8, 24 or 32
// bits with its AND mask below its colours), the masked and transparent pixels laid on white.
// For the files Qt's and GraphicsMagick's readers refuse over a directory whose sizes disagree
// with the bitmap's own header (a cursor's resource size, a width of 1): the bitmap's header is
// what counts here. Every offset and size is checked against the data.
Decoded readIconBitmap(const QByteArray& data);

} // namespace imaging::readers
