#pragma once

// AVIF, AV1 pictures in the HEIF container, through libavif: the primary picture (the first frame
// of a sequence), turned by its rotation and mirror boxes (an EXIF orientation beside them is only
// a note), its transparency laid on white, 10- and 12-bit samples brought to 8 bits to the
// nearest. Colours given as an ICC profile, or as primaries other than sRGB's, come back as the
// decoded picture's colourProfile. A declared size beyond the store's limit is refused before
// anything is decoded; a damaged or cut-short file is refused with libavif's reason.

#include "decoded.h"

#include <QByteArray>

namespace imaging::readers {

Decoded readAvif(const QByteArray& data);

} // namespace imaging::readers
