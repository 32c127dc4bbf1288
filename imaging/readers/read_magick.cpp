#include "read_magick.h"

#include "magick_module.h"

#include "imaging/picture_memory.h"
#include "imaging/pixel_store.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>

namespace imaging::readers {

namespace {

// The folder of the running program, from the kernel (no QCoreApplication needed).
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string exe(path, size_t(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

struct LoadedModule {
    MagickReadFunction read = nullptr;
    QString error;
};

// Loads the module once: beside the program first (where it is installed), then in the build's
// folder of programs (for the test suites, which run from other folders).
const LoadedModule& magickModule() {
    static LoadedModule module;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string tried;
        for (const std::string& folder : {programFolder(), std::string(LUMBRADO_MODULE_DIR "/")}) {
            const std::string path = folder + kMagickModuleName;
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                tried += (tried.empty() ? "" : "; ") + std::string(dlerror());
                continue;
            }
            module.read = reinterpret_cast<MagickReadFunction>(dlsym(handle, kMagickReadSymbol));
            if (module.read) return;
            tried += (tried.empty() ? "" : "; ") + path + ": no entry point";
            dlclose(handle);
        }
        module.error = QStringLiteral("the GraphicsMagick decoder cannot be loaded (%1)")
                           .arg(QString::fromLocal8Bit(tried.c_str()));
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
