#pragma once

// The boundary between the image library and its decoders of the phone formats (HEIF, AVIF,
// JPEG XL), which live in a module of their own (lumbrado-phone.so) loaded on first use: libheif,
// libavif and libjxl pull in a score of codec libraries (x265, aom, rav1e, SVT-AV1, dav1d,
// libde265, highway, brotli), whose loading and start-up code would otherwise cost every start of
// every program about 20 ms.
//
// The module calls back into the program for the library's own services (the pixel store's
// allocation and limits, the row bands on every core, the turns of a picture): the programs
// export the library's symbols to the modules they load (module_exports.list).

#include "decoded.h"

#include <QByteArray>

namespace imaging::readers {

enum class PhoneFormat { Heif, Avif, Jxl };

// The module's one entry point, found by this name: decodes data as format into result.
using PhoneReadFunction = void (*)(PhoneFormat format, const QByteArray& data, Decoded& result);
inline constexpr char kPhoneReadSymbol[] = "lumbradoReadPhoneFormat";
inline constexpr char kPhoneModuleName[] = "lumbrado-phone.so";

} // namespace imaging::readers
