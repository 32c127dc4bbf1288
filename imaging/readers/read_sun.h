#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes a Sun raster file: 1, 8, 24 and 32 bits, with or without an RGB colour map, raw or
// byte-encoded (RLE). The fallback for files GraphicsMagick refuses, such as RLE files whose
// length field gives the decoded size. Every loop is bounded by the data and the picture.
Decoded readSun(const QByteArray& data);

} // namespace imaging::readers
