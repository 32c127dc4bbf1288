// The module of the phone formats' decoders (phone_module.h).
#include "phone_module.h"

#include "read_avif.h"
#include "read_heif.h"
#include "read_jxl.h"

// The module's one entry point. extern "C" and default visibility keep the name unmangled and
// exported, so the loader can find it by kPhoneReadSymbol. A format outside the three cases leaves
// result as the caller passed it.
extern "C" __attribute__((visibility("default"))) void lumbradoReadPhoneFormat(
    imaging::readers::PhoneFormat format, const QByteArray& data,
    imaging::readers::Decoded& result) {
    using imaging::readers::PhoneFormat;
    switch (format) {
    case PhoneFormat::Heif:
        result = imaging::readers::readHeif(data);
        return;
    case PhoneFormat::Avif:
        result = imaging::readers::readAvif(data);
        return;
    case PhoneFormat::Jxl:
        result = imaging::readers::readJxl(data);
        return;
    }
}
