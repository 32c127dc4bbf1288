#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// What the file system says about a file, enough to tell whether its content may have changed
// since it was last read: size, modification time to the nanosecond, inode and device (a file
// renamed over the old one has a new inode), and the change time.
struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const QString& path);

// The current wall-clock time in nanoseconds, on the clock the file times use.
std::int64_t wallClockNs();

// True when a stamp taken at takenNs can vouch for the content: the file was last changed at
// least one second before. A file changed within that second may be written again within the
// same clock tick without its stamp changing (the "racily clean" case), so it counts as changed.
bool stampIsSettled(const FileStamp& stamp, std::int64_t takenNs);

} // namespace platform
