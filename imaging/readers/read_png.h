#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes a PNG with libpng straight into the pixel store's rows, with nothing converted
// afterwards: palette files as palette pictures (transparent entries laid on white), grey files
// of 1 to 8 bits as palette pictures with a grey ramp, everything else as BGR888 with
// transparency composited on white and 16-bit samples rounded to 8. Gamma and colour profiles
// are not applied, as by the other readers. A stream that ends or fails its checks before the
// last row fails with libpng's reason; what libpng recovers from is in `warnings`.
Decoded readPng(const QByteArray& data);

} // namespace imaging::readers
