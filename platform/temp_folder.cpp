#include "temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace platform {

QString tempFolder() {
    const QString override = qEnvironmentVariable("LUMBRADO_TEMP");
    if (!override.isEmpty()) return QDir::cleanPath(override);
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + "/.cache";
    return QDir::cleanPath(cache + "/lumbrado/temp");
}

bool ensureTempFolder() {
    const QString folder = tempFolder();
    if (QFileInfo(folder).isDir()) return true;
    if (!QDir().mkpath(folder)) return false;
    // mkpath honours the umask; the last level is the private one.
    return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
}

QString tempFile(const QString& name) { return tempFolder() + "/" + name; }

} // namespace platform
