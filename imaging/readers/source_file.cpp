/*
 * Wraps a POSIX descriptor opened read-only for reads at explicit positions. The constructor opens
 * and checks the file once, recording either its size or an error text. pread and preadv keep no
 * file position, so reads need no order between them. readAt clamps to the file's end and calls
 * readExact; readScattered falls back to readAt after a short vectored read.
 */
#include "source_file.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imaging::readers {

SourceFile::SourceFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    do {
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        openError_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat st {};
    // Directories, pipes and devices are refused, because their st_size gives no length to read
    // against.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        openError_ = QStringLiteral("not a regular file");
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = st.st_size;
}

SourceFile::~SourceFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool SourceFile::readExact(std::int64_t offset, void* dst, std::int64_t length) const {
    // The test is written as size_ - offset rather than offset + length, so huge lengths cannot
    // overflow. Bounds use the size recorded at open.
    if (offset < 0 || length < 0 || offset > size_ || length > size_ - offset) return false;
    char* out = static_cast<char*>(dst);
    while (length > 0) {
        const ssize_t n =
            ::pread(fd_, out, size_t(std::min<std::int64_t>(length, 1 << 30)), offset);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the file ended early, for example because it shrank after open.
        if (n <= 0) return false;
        out += n;
        offset += n;
        length -= n;
    }
    return true;
}

QByteArray SourceFile::readAt(std::int64_t offset, std::int64_t length) const {
    if (offset < 0 || offset >= size_ || length <= 0) return {};
    // With a size of 100, offset 90 and length 50, ten bytes are read.
    length = std::min(length, size_ - offset);
    QByteArray data(qsizetype(length), Qt::Uninitialized);
    if (!readExact(offset, data.data(), length)) return {};
    return data;
}

std::int64_t SourceFile::readScattered(std::int64_t offset, const iovec* parts, int count) const {
    std::int64_t total = 0;
    int done = 0;
    while (done < count) {
        // A single preadv call takes at most IOV_MAX buffers.
        const int batch = std::min(count - done, IOV_MAX);
        std::int64_t wanted = 0;
        for (int i = 0; i < batch; ++i)
            wanted += std::int64_t(parts[done + i].iov_len);
        const ssize_t n = ::preadv(fd_, parts + done, batch, offset);
        // done is unchanged, so the same batch is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return total;
        total += n;
        offset += n;
        if (n < wanted) {
            // A short read: finish the batch part by part (rare: signals, or the file's end).
            std::int64_t skip = n;
            for (int i = 0; i < batch; ++i) {
                const iovec& p = parts[done + i];
                // Parts filled completely are skipped. With parts of 4, 4 and 4 and n = 6, the
                // first is skipped, the second gets its last 2 bytes, and the third is read whole.
                if (skip >= std::int64_t(p.iov_len)) {
                    skip -= p.iov_len;
                    continue;
                }
                const std::int64_t rest = std::int64_t(p.iov_len) - skip;
                const QByteArray more = readAt(offset, rest);
                std::memcpy(static_cast<char*>(p.iov_base) + skip, more.constData(), more.size());
                total += more.size();
                offset += more.size();
                // The file ended, so the count so far is returned.
                if (more.size() < rest) return total;
                skip = 0;
            }
        }
        done += batch;
    }
    return total;
}

} // namespace imaging::readers
