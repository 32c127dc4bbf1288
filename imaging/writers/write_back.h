#pragma once

// Hands what has been written to a file to the disk as it comes (a start of the write-out every
// 8 MiB, without waiting), so that the sync before the file is renamed over its target has little
// left to wait for. The sync itself stays the caller's.

#include <sys/types.h>

namespace imaging::writers {

class WriteBack {
public:
    // fd: the file being written, from its current position; below 0 nothing is done.
    explicit WriteBack(int fd);
    // The file now holds what was written up to end.
    void wrote(off_t end);

private:
    int fd_;
    off_t from_ = 0; // where the part not handed to the disk yet begins
};

} // namespace imaging::writers
