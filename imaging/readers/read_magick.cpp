#include "read_magick.h"

#include "magick_module.h"

#include "imaging/picture_memory.h"
#include "imaging/pixel_store.h"

#include "platform/install_layout.h"

#include <QFile>

#include <dlfcn.h>

#include <mutex>

namespace imaging::readers {

namespace {

struct LoadedModule {
    MagickReadFunction read = nullptr;
    QString error;
};

// Loads the module once, from the private programs' folders of the running executable: beside
// it (the build tree, where the test suites run too), then the installed folder.
const LoadedModule& magickModule() {
    static LoadedModule module;
    static std::once_flag once;
    std::call_once(once, [] {
        QStringList tried;
        const QString name = QString::fromLatin1(kMagickModuleName);
        for (const QString& folder : platform::HelperFolders(platform::ExecutableFolder())) {
            const QString path = folder + name;
            void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                tried << QString::fromLocal8Bit(dlerror());
                continue;
            }
            module.read = reinterpret_cast<MagickReadFunction>(dlsym(handle, kMagickReadSymbol));
            if (module.read) return;
            tried << path + QStringLiteral(": no entry point");
            dlclose(handle);
        }
        if (tried.isEmpty()) tried << QStringLiteral("the program's folder is unknown");
        module.error = QStringLiteral("the GraphicsMagick decoder cannot be loaded (%1)")
                           .arg(tried.join(QStringLiteral("; ")));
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
