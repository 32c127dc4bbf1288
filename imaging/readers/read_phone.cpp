#include "read_phone.h"

#include "module_loader.h"
#include "orientation.h"

#include "imaging/colour_profile.h"
#include "imaging/picture_memory.h"
#include "imaging/routine_support.h"

namespace imaging::readers {

// What the module calls back into: naming them here links them into every program that reads
// files, even one that uses none of them itself, so that the module always finds them.
extern const void* const kPhoneModuleCallbacks[];
const void* const kPhoneModuleCallbacks[] = {
    reinterpret_cast<const void*>(&allocatePixels),
    reinterpret_cast<const void*>(&checkDeclaredSize),
    reinterpret_cast<const void*>(&greyPalette),
    reinterpret_cast<const void*>(&ProfileOfCoding),
    reinterpret_cast<const void*>(&forRowBands),
    reinterpret_cast<const void*>(&uprightPicture),
};

Decoded readPhoneFormat(PhoneFormat format, const QByteArray& data) {
    const ModuleEntry& module = moduleEntry(kPhoneModuleName, kPhoneReadSymbol);
    if (!module.entry)
        return Decoded::fail(
            QStringLiteral("the decoders of HEIF, AVIF and JPEG XL cannot be loaded (%1)")
                .arg(module.error));
    Decoded result;
    reinterpret_cast<PhoneReadFunction>(module.entry)(format, data, result);
    return result;
}

} // namespace imaging::readers
