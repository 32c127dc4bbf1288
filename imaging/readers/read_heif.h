#pragma once

// HEIF, the pictures of phones (HEIC: HEVC through libheif and its libde265). The primary picture,
// turned by its rotation and mirror boxes (HEIF makes them the picture's orientation; an EXIF
// orientation beside them is only a note and is not applied again), its transparency laid on
// white, 10- and 12-bit samples brought to 8 bits to the nearest. Colours given as an ICC profile,
// or as primaries other than sRGB's, come back as the decoded picture's colourProfile. A declared
// size beyond the store's limit is refused before anything is decoded; a damaged or cut-short file
// is refused with libheif's reason.

#include "decoded.h"

#include <QByteArray>

namespace imaging::readers {

Decoded readHeif(const QByteArray& data);

} // namespace imaging::readers
