#pragma once

// libtiff's messages as the library reports them: the first error of a file is kept (as
// "module: text") and nothing reaches standard error.

#include <QString>

#include <tiffio.h>

#include <cstdarg>

namespace imaging {

// Keeps the first error; the user data of the handler is the QString that receives it.
int keepFirstTiffError(TIFF*, void* firstError, const char* module, const char* format,
                       va_list args);

// Drops a warning.
int ignoreTiffWarning(TIFF*, void*, const char*, const char*, va_list);

} // namespace imaging
