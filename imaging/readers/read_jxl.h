#pragma once

// JPEG XL, through libjxl: the first frame, turned as its codestream's orientation says (libjxl
// applies it while decoding), its transparency laid on white, its samples brought to 8 bits by
// libjxl to the nearest. A picture coded in XYB comes out in the colours it was encoded from (or
// sRGB when those have no structured description); the colours of the decoded pixels come back
// as the decoded picture's colourProfile. A declared size beyond the store's limit is refused
// before anything is decoded; a damaged or cut-short file is refused with the reason.

#include "decoded.h"

#include <QByteArray>

namespace imaging::readers {

Decoded readJxl(const QByteArray& data);

} // namespace imaging::readers
