#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes a grey Targa file (types 3 and 11, raw and RLE) of 8 bits, or of 16 bits with the
// grey level in the first byte and alpha in the second, which it drops. The fallback for the grey
// files with alpha that neither GraphicsMagick nor Qt's plugin reads. RLE packets may run across
// rows; every loop is bounded by the data and the picture.
Decoded readTargaGrey(const QByteArray& data);

// Decodes a true-colour Targa file (types 2 and 10, raw and RLE) straight into the store's BGR
// rows: 24-bit pixels are already in its byte order, so a raw file is one copy per row; 32-bit
// pixels with 8 bits of alpha are laid on white. Fails on other types and depths, and when the
// data ends before the last pixel, with the row.
Decoded readTargaTrueColour(const QByteArray& data);

} // namespace imaging::readers
