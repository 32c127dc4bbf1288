#pragma once

#include "phone_module.h"

namespace imaging::readers {

// Decodes a HEIF, AVIF or JPEG XL file (read_heif.h, read_avif.h, read_jxl.h say how) through the
// module of the phone formats, loaded on the first such file. A module that cannot be loaded is
// the reason of the failure.
Decoded readPhoneFormat(PhoneFormat format, const QByteArray& data);

} // namespace imaging::readers
