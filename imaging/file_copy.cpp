#include "file_copy.h"

#include "error_report.h"
#include "writers/pending_writes.h"
#include "writers/replacing_file.h"
#include "writers/write_back.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace imaging {

namespace {

constexpr size_t kChunk = size_t(8) << 20;

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Copies through a buffer, where the kernel cannot copy between the two files itself.
QString copyThroughBuffer(int from, int to, writers::WriteBack& writeBack, off_t& written) {
    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return lastError();
        if (n == 0) return {};
        for (ssize_t done = 0; done < n;) {
            const ssize_t m = ::write(to, buffer.data() + done, size_t(n - done));
            if (m < 0 && errno == EINTR) continue;
            if (m < 0) return lastError();
            if (m == 0) return QStringLiteral("nothing written");
            done += m;
            written += m;
            writeBack.wrote(written);
        }
    }
}

// Copies the whole of `from` (from its start) to `to`, the kernel moving the bytes, handing
// what is written to the disk as it goes.
QString copyAll(int from, int to) {
    writers::WriteBack writeBack(to);
    off_t written = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, kChunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && written == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            return copyThroughBuffer(from, to, writeBack, written);
        if (n < 0) return lastError();
        if (n == 0) return {};
        written += n;
        writeBack.wrote(written);
    }
}

} // namespace

WriteStatus CopyFileReplacing(const QString& source, const QString& target) {
    if (target.isEmpty()) {
        reportFailure("CopyFile", target, QStringLiteral("empty file name"));
        return 0;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        reportFailure("CopyFile", source, in.errorString());
        return 0;
    }
    // As a BMP write of the library: the copy is complete under the target's name when this
    // returns, and its sync and the release of the replaced file go to the background.
    writers::waitForRoom();
    writers::ReplacingFile out(target);
    if (out.handle() < 0) {
        reportFailure("CopyFile", target, out.errorString());
        return 0;
    }
    const QString error = copyAll(in.handle(), out.handle());
    if (!error.isEmpty()) {
        out.cancel();
        reportFailure("CopyFile", target, error);
        return 0;
    }
    if (!out.commit(writers::ReplacingFile::Sync::InBackground)) {
        reportFailure("CopyFile", target, out.errorString());
        return 0;
    }
    return 1;
}

} // namespace imaging
