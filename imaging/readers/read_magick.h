#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes with GraphicsMagick, the format named by its coder ("SUN", "PCD", "TGA", "RLE", "GIF",
// ...). Only files whose signature (or, for Targa, header) was recognised for that format reach
// it, with the coder forced, so GraphicsMagick never chooses a decoder itself. It runs under
// resource limits that keep every picture within 1 GiB of pixel cache, in memory only. The bytes
// are let go once decoded: a caller that moves its only copy in does not hold the file beside
// GraphicsMagick's picture (8 bytes per pixel) and the result.
Decoded readWithMagick(QByteArray data, const char* coder);

} // namespace imaging::readers
