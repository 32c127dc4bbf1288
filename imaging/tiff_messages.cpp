/*
 * libtiff handlers: errors keep only the first formatted message, prefixed by its module, in the
 * QString given as user data; warnings are dropped.
 */
#include "tiff_messages.h"

#include <cstdio>

namespace imaging {

int keepFirstTiffError(TIFF*, void* firstError, const char* module, const char* format,
                       va_list args) {
    auto* kept = static_cast<QString*>(firstError);
    if (kept->isEmpty()) {
        char text[512];
        // Longer messages are truncated to 511 characters.
        std::vsnprintf(text, sizeof text, format, args);
        *kept = QString::fromLocal8Bit(text);
        if (module && *module) kept->prepend(QString::fromLocal8Bit(module) + ": ");
    }
    return 1; // handled: nothing goes to standard error
}

int ignoreTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

} // namespace imaging
