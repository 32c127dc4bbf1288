#include "file_removal.h"

#include "writers/pending_writes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imaging {

bool RemoveFileLater(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) return false;
    // A reference that keeps the file itself until the background drops it (O_PATH: no access
    // to its content needed). No wait for room in the background's queue, as a write has: a
    // removal adds no blocks to those held, it only delays freeing some.
    const int held = ::open(name.constData(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
    struct stat file;
    if (::unlink(name.constData()) != 0) {
        if (held >= 0) ::close(held);
        return false;
    }
    if (held < 0) return true;
    writers::Handover h;
    h.target = path;
    h.replaced = held;
    h.bytes = ::fstat(held, &file) == 0 ? file.st_size : 0;
    writers::handOver(std::move(h));
    return true;
}

} // namespace imaging
