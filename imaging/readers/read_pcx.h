#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes a ZSoft PCX file (header versions 0 to 5, raw or run-length coded) straight into the
// store's rows, into the pictures GraphicsMagick made of it before:
//   1 bit in 1 plane                      Format_Mono, black and white
//   2 or 4 bits in 1 plane, or 1 bit in   Format_Indexed8 with the header's palette: its first
//   2 to 4 planes (EGA)                   2^(bits x planes) entries in versions 3 and 5, all 16
//                                         in the older ones
//   8 bits in 1 plane                     Format_Indexed8 with the 256-colour palette that
//                                         follows the pixels (marked 0x0C); an older version
//                                         without one gets a grey ramp
//   8 bits in 3 planes, or 4 with alpha   Format_BGR888, alpha laid on white
// Runs may cross planes and scan lines, and the planes may be padded (BytesPerLine, odd or
// even); the picture is the header's window, Xmin..Xmax by Ymin..Ymax. Fails, with the reason,
// on other depths and plane counts, on a version 5 palette picture without its palette, and on
// data that ends before the last row (naming it); a file too short for its declared picture is
// refused before anything is allocated.
Decoded readPcx(const QByteArray& data);

} // namespace imaging::readers
