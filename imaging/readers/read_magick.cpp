#include "read_magick.h"

#include "magick_module.h"
#include "module_loader.h"

#include "imaging/picture_memory.h"
#include "imaging/pixel_store.h"

#include <mutex>

namespace imaging::readers {

namespace {

struct LoadedModule {
    MagickReadFunction read = nullptr;
    QString error;
};

// Loads the module once.
const LoadedModule& magickModule() {
    static LoadedModule module;
    static std::once_flag once;
    std::call_once(once, [] {
        const ModuleEntry loaded = loadModuleEntry(kMagickModuleName, kMagickReadSymbol);
        module.read = reinterpret_cast<MagickReadFunction>(loaded.entry);
        if (!module.read)
            module.error =
                QStringLiteral("the GraphicsMagick decoder cannot be loaded (%1)").arg(loaded.error);
    });
    return module;
}

} // namespace

Decoded readWithMagick(QByteArray data, const char* coder) {
    const LoadedModule& module = magickModule();
    if (!module.read) return Decoded::fail(module.error);
    const MagickRequest request{&data, coder, kMaxPictureBytes, checkDeclaredSize, allocatePixels};
    MagickResult result;
    module.read(request, result);
    if (!result.error.isEmpty()) return Decoded::fail(result.error);
    if (result.palette.isEmpty()) return Decoded::ok(result.image);
    QImage picture = finishPalettePicture(result.image, result.palette);
    if (picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    return Decoded::ok(picture);
}

} // namespace imaging::readers
