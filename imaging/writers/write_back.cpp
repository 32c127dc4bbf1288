#include "write_back.h"

#include <fcntl.h>
#include <unistd.h>

namespace imaging::writers {

namespace {
constexpr off_t kWriteBack = off_t(8) << 20;
} // namespace

WriteBack::WriteBack(int fd) : fd_(fd) {
    if (fd_ >= 0) from_ = ::lseek(fd_, 0, SEEK_CUR);
    if (from_ < 0) fd_ = -1; // not a file with a position: nothing to hand over
}

void WriteBack::wrote(off_t end) {
    if (fd_ < 0 || end - from_ < kWriteBack) return;
    ::sync_file_range(fd_, from_, end - from_, SYNC_FILE_RANGE_WRITE);
    from_ = end;
}

} // namespace imaging::writers
