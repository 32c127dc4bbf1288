/*
 * Opens decoder modules with dlopen and resolves their entry points. One result per module name is
 * cached under a mutex, so each name is tried once, whether it loads or fails.
 */
#include "module_loader.h"

#include "platform/install_layout.h"

#include <QFile>
#include <QStringList>

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

namespace imaging::readers {

namespace {

ModuleEntry loadModuleEntry(const char* name, const char* symbol) {
    ModuleEntry loaded;
    QStringList tried;
    // Folders are tried in the order given, and the first library that opens and exports the
    // symbol wins.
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
        // A library without the symbol is closed. A handle that succeeded is never closed, so its
        // entry stays callable.
        dlclose(handle);
    }
    // Only when no folder was listed at all.
    if (tried.isEmpty()) tried << QStringLiteral("the program's folder is unknown");
    loaded.error = tried.join(QStringLiteral("; "));
    return loaded;
}

} // namespace

const ModuleEntry& moduleEntry(const char* name, const char* symbol) {
    // Never destroyed: a decoder may run while the program's statics are torn down.
    static auto* const loaded = new std::map<std::string, ModuleEntry>;
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const auto found = loaded->find(name);
    if (found != loaded->end()) return found->second;
    // Failures are cached as well. The reference stays valid because map nodes never move on
    // insertion. Later calls for this name get this entry whatever symbol they pass.
    return loaded->emplace(name, loadModuleEntry(name, symbol)).first->second;
}

} // namespace imaging::readers
