#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes with Qt's reader for the given format ("jpeg", "png", "gif", "webp", "ico", "cur",
// "pbm"/"pgm"/"ppm" as "ppm" ...). The format is forced, so Qt never guesses another decoder.
// The declared size is checked before the pixels are decoded.
Decoded readWithQt(const QByteArray& data, const char* format);

} // namespace imaging::readers
