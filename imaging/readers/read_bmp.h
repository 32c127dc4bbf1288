#pragma once

#include "decoded.h"
#include "source_file.h"

#include <functional>

namespace imaging::readers {

// Decodes a Windows or OS/2 bitmap: 1, 2, 4, 8, 16, 24 and 32 bits, RLE4, RLE8, bit fields,
// bottom-up and top-down, OS/2 headers and bitmap arrays, and a headerless DIB (the info
// header at offset 0). Uncompressed rows go straight from the file into the picture.
// embedded decodes the JPEG or PNG stream a bitmap may carry in place of its pixels.
Decoded readBmp(const SourceFile& file, bool headerless,
                const std::function<Decoded(const QByteArray&, const char*)>& embedded);

} // namespace imaging::readers
