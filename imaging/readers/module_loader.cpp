#include "module_loader.h"

#include "platform/install_layout.h"

#include <QFile>
#include <QStringList>

#include <dlfcn.h>

namespace imaging::readers {

ModuleEntry loadModuleEntry(const char* name, const char* symbol) {
    ModuleEntry loaded;
    QStringList tried;
    for (const QString& folder : platform::HelperFolders(platform::ExecutableFolder())) {
        const QString path = folder + QString::fromLatin1(name);
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            tried << QString::fromLocal8Bit(dlerror());
            continue;
        }
        loaded.entry = dlsym(handle, symbol);
        if (loaded.entry) return loaded;
        tried << path + QStringLiteral(": no entry point");
        dlclose(handle);
    }
    if (tried.isEmpty()) tried << QStringLiteral("the program's folder is unknown");
    loaded.error = tried.join(QStringLiteral("; "));
    return loaded;
}

} // namespace imaging::readers
