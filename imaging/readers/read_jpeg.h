#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes a JPEG with libjpeg-turbo straight into the pixel store's rows: colour pictures as
// BGR888, grey ones as 8-bit palette pictures with a grey ramp. Nothing is converted afterwards,
// so a photo costs one decode and one picture's memory (progressive files add their coefficients,
// at most twice the picture; more than that is refused).
//
// Damaged entropy data is decoded as libjpeg recovers it, with its warnings in `warnings`; a
// stream that ends before its last rows, more than 500 scans (a hostile progressive file would
// take minutes) and fatal errors fail with libjpeg's reason. CMYK and YCCK files set
// *unsupported and fail, for a reader that knows their inverted inks.
Decoded readJpeg(const QByteArray& data, bool* unsupported);

} // namespace imaging::readers
