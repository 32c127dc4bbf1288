/*
 * Finds the running executable's folder from /proc/self/exe and derives each searched folder from
 * it. The derived folder is the executable's folder joined to a relative path given at build time.
 * The folder lists always put the executable's own folder first, so FindFileIn prefers a
 * build-tree file over an installed one.
 */
#include "install_layout.h"

#include <QDir>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

// The installed folders relative to the executables' folder, from the build's GNUInstallDirs
// values (platform/CMakeLists.txt). Relative, so they hold for any installation prefix.
#ifndef LUMBRADO_BIN_TO_HELPERS
#error "LUMBRADO_BIN_TO_HELPERS must name the private programs' folder relative to bin/"
#endif
#ifndef LUMBRADO_BIN_TO_DATA
#error "LUMBRADO_BIN_TO_DATA must name the data folder relative to bin/"
#endif

namespace platform {

namespace {

// An empty appDir stays empty, so a path relative to the current folder is never produced.
// cleanPath resolves the "..", so "/x/bin" with "../share/lumbrado" gives "/x/share/lumbrado/".
QString besideFolder(const QString& appDir, const char* relative) {
    if (appDir.isEmpty()) return {};
    return QDir::cleanPath(appDir + QLatin1Char('/') + QLatin1String(relative)) + QLatin1Char('/');
}

// Adds a slash only when missing, so a folder given with or without one joins a name the same way.
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString ExecutableFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero and reports the length instead. One byte is kept back,
    // and a failure or empty result gives an empty folder.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    // decodeName turns the kernel's bytes into a path by the file-name encoding.
    const QString executable = QFile::decodeName(QByteArray(path, int(n)));
    return QFileInfo(executable).path() + QLatin1Char('/');
}

QString InstalledHelperFolder(const QString& appDir) {
    return besideFolder(appDir, LUMBRADO_BIN_TO_HELPERS);
}

QString InstalledDataFolder(const QString& appDir) {
    return besideFolder(appDir, LUMBRADO_BIN_TO_DATA);
}

QStringList HelperFolders(const QString& appDir) {
    if (appDir.isEmpty()) return {};
    return {withSlash(appDir), InstalledHelperFolder(appDir)};
}

QStringList DataFolders(const QString& appDir) {
    if (appDir.isEmpty()) return {};
    return {withSlash(appDir), InstalledDataFolder(appDir)};
}

QString FindFileIn(const QStringList& folders, const QString& name) {
    for (const QString& folder : folders) {
        // Only a regular file counts, so a folder of the same name is passed over and the search
        // moves on to the next folder.
        const QString path = withSlash(folder) + name;
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

} // namespace platform
