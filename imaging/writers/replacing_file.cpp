#include "replacing_file.h"

#include "pending_writes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imaging::writers {

namespace {

// The file a path finally names: symbolic links followed one by one (not canonicalised, so a
// link to a file not made yet still gives that file's path).
QString finalPath(const QString& path) {
    QFileInfo info(path);
    if (!info.isSymLink()) return path;
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

QByteArray randomSuffix() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray s(6, '\0');
    for (char& c : s)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return s;
}

} // namespace

ReplacingFile::ReplacingFile(const QString& target) {
    targetPath_ = finalPath(target);
    target_ = QFile::encodeName(targetPath_);
    folder_ = QFile::encodeName(QFileInfo(targetPath_).absolutePath());
    struct stat old;
    const bool exists = ::stat(target_.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        fail(QStringLiteral("a folder has that name"), EISDIR);
        return;
    }
    if (exists && ::access(target_.constData(), W_OK) != 0) {
        fail(QStringLiteral("the existing file is not writable"), errno);
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = target_ + '.' + randomSuffix();
        // 0666 less the umask, as any new file; a replaced file's permissions are kept below.
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fail(QString(), errno);
        return;
    }
    if (exists) ::fchmod(fd_, old.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    cancel();
}

bool ReplacingFile::fail(const QString& what, int error) {
    errno_ = error;
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    error_ = what.isEmpty() ? system : what + QStringLiteral(": ") + system;
    return false;
}

void ReplacingFile::cancel() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.constData());
    fd_ = -1;
}

// Puts the new file at the target's path. Swapping the names and then removing the old file's
// new name ends as a rename over it ends, without the write that ext4 starts inside a rename over
// an existing file. Where names cannot be swapped (some file systems), a plain rename.
bool ReplacingFile::placeNewFile(bool swap) {
    if (swap && ::renameat2(AT_FDCWD, temp_.constData(), AT_FDCWD, target_.constData(),
                            RENAME_EXCHANGE) == 0) {
        // The old file is held by the caller's reference until the background drops it.
        ::unlink(temp_.constData());
        return true;
    }
    return ::rename(temp_.constData(), target_.constData()) == 0;
}

bool ReplacingFile::commit(Sync sync) {
    if (fd_ < 0) return false;
    if (sync == Sync::BeforeRename && ::fdatasync(fd_) != 0 && !syncNotOffered(errno)) {
        fail(QString(), errno);
        cancel();
        return false;
    }
    // A reference to the file about to be replaced, so that its blocks are freed when the
    // background drops it rather than inside rename (O_PATH: no read permission needed, and no
    // access to the file's content).
    const int replaced = ::open(target_.constData(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
    struct stat old, written;
    const bool oldKnown = replaced >= 0 && ::fstat(replaced, &old) == 0;
    const bool swap = sync == Sync::AllInBackground && oldKnown && S_ISREG(old.st_mode);
    if (!placeNewFile(swap)) {
        fail(QString(), errno);
        if (replaced >= 0) ::close(replaced);
        cancel();
        return false;
    }
    Handover h;
    h.target = targetPath_;
    h.file = fd_;
    h.syncFile = sync != Sync::BeforeRename;
    h.folder = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    h.replaced = replaced;
    h.bytes = (::fstat(fd_, &written) == 0 ? written.st_size : 0) + (oldKnown ? old.st_size : 0);
    fd_ = -1;
    handOver(std::move(h));
    return true;
}

} // namespace imaging::writers
