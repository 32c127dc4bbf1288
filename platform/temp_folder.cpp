#include "temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString tempFolder() {
    const QString override = qEnvironmentVariable("LUMBRADO_TEMP");
    if (!override.isEmpty()) return QDir::cleanPath(override);
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + "/.cache";
    return QDir::cleanPath(cache + "/lumbrado/temp");
}

namespace {

constexpr int maxWindowFolders = 64;

bool ensureFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return true;
    if (!QDir().mkpath(folder)) return false;
    // mkpath honours the umask; the last level is the private one.
    return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
}

// An exclusive lock on the folder's lock file, held through the returned descriptor; -1 when
// another window holds it or it cannot be made. flock() locks belong to the open file, so two
// windows of one process exclude each other as two processes do.
int lockFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder + "/" + WindowFolder::lockName());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool ensureTempFolder() {
    return ensureFolder(tempFolder());
}

QString tempFile(const QString& name) {
    return tempFolder() + "/" + name;
}

WindowFolder::WindowFolder() {
    const QString usual = tempFolder();
    for (int n = 1; n <= maxWindowFolders && lockFd < 0; ++n) {
        const QString candidate = n == 1 ? usual : usual + QStringLiteral("-%1").arg(n);
        if (!ensureFolder(candidate)) continue;
        lockFd = lockFolder(candidate);
        if (lockFd >= 0) folder = candidate;
    }
    if (lockFd < 0) folder = usual;
}

WindowFolder::~WindowFolder() {
    if (lockFd >= 0) ::close(lockFd);
}

QString WindowFolder::lockName() {
    return QStringLiteral("lumbrado.lock");
}

} // namespace platform
