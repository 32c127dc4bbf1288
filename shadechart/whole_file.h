#pragma once

class QSaveFile;

namespace shadechart {

// Commits a file written through QSaveFile only when every byte reached the disk. Qt 6.4's
// commit() does not see a failure of the last flush (a full disk): it would rename a truncated
// file over the old one. On any failure the new file is discarded and the old one stays.
bool CommitWhole(QSaveFile& file);

} // namespace shadechart
