#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes the first page of a TIFF file with libtiff. Palette, bilevel and grey pages of 1 to 8
// bits stay palette pictures (bilevel as Format_Mono with the file's own bit values); 8- and
// 16-bit RGB strips are read as stored; 16-bit CMYK strips, contiguous or in planes, are turned
// into colours as GraphicsMagick turned them; every other layout goes through libtiff's RGBA
// interface. Every path turns the page upright as its orientation tag says.
// unsupportedLayout, when given, is set when the page is valid but of a layout none of these
// paths decodes (floating-point samples, 2- and 4-bit RGB, 16-bit CMYK in tiles, 16-bit
// palettes).
// orientation, when given, receives the page's orientation tag (1 to 8), for a caller that
// decodes such a page another way.
Decoded readTiff(const QString& path, bool* unsupportedLayout = nullptr,
                 int* orientation = nullptr);

} // namespace imaging::readers
