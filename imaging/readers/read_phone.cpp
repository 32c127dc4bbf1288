#include "read_phone.h"

#include "module_loader.h"
#include "orientation.h"

#include "imaging/colour_profile.h"
#include "imaging/picture_memory.h"
#include "imaging/routine_support.h"

#include <mutex>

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

namespace {

struct LoadedModule {
    PhoneReadFunction read = nullptr;
    QString error;
};

const LoadedModule& phoneModule() {
    static LoadedModule module;
    static std::once_flag once;
    std::call_once(once, [] {
        const ModuleEntry loaded = loadModuleEntry(kPhoneModuleName, kPhoneReadSymbol);
        module.read = reinterpret_cast<PhoneReadFunction>(loaded.entry);
        if (!module.read)
            module.error = QStringLiteral("the decoders of HEIF, AVIF and JPEG XL cannot be "
                                          "loaded (%1)")
                               .arg(loaded.error);
    });
    return module;
}

} // namespace

Decoded readPhoneFormat(PhoneFormat format, const QByteArray& data) {
    const LoadedModule& module = phoneModule();
    if (!module.read) return Decoded::fail(module.error);
    Decoded result;
    module.read(format, data, result);
    return result;
}

} // namespace imaging::readers
