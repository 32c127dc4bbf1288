/*
 * Reads a regular file's size, times, inode and device through stat(), which follows links, and
 * judges whether a stamp is old enough to trust. Times become signed nanoseconds, so a stamp and
 * wallClockNs() subtract directly.
 */
#include "file_stamp.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace platform {

namespace {
std::int64_t toNs(const timespec& t) {
    // Seconds times 1e9 plus the nanosecond part: 2 s and 500 ns give 2000000500.
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

FileStamp fileStamp(const QString& path) {
    FileStamp stamp;
    struct stat st {};
    // A missing file, or a folder or device, gives the all-zero stamp with exists false, so
    // comparing stamps sees it as different from any real file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.mtimeNs = toNs(st.st_mtim);
    stamp.ctimeNs = toNs(st.st_ctim);
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;
    return stamp;
}

std::int64_t wallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return toNs(now);
}

bool stampIsSettled(const FileStamp& stamp, std::int64_t takenNs) {
    constexpr std::int64_t oneSecond = 1000000000;
    // Taken at 10.5 s with mtime at 10.0 s, 0.5 s have passed, less than a second, so the stamp is
    // not trusted.
    return stamp.exists && takenNs - stamp.mtimeNs >= oneSecond &&
           takenNs - stamp.ctimeNs >= oneSecond;
}

} // namespace platform
