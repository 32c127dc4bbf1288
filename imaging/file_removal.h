#pragma once

// Removing the program's own big files without waiting for their blocks to be freed.

#include <QString>

namespace imaging {

// Removes the name path, as QFile::remove does (a symbolic link itself, not its file), and leaves
// the release of the file's blocks to the background thread of the writes (FlushPendingWrites
// waits for it): freeing a photo's 72 MB takes tens of milliseconds on a disk mounted with
// `discard`, and waits for the write-out of the file's pages when it was written just before.
// True when the name is gone.
bool RemoveFileLater(const QString& path);

} // namespace imaging
