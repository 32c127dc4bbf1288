#pragma once

// A file that replaces another as a whole: it is written under a new name in the target's folder
// and renamed over the target only once complete, so the target's path always names a complete
// file, the old one until the rename and the new one after it. A failure before the rename
// (full disk, read-only folder, an error reported by write) removes the new file and leaves the
// old one as it was.
//
// Why a file renamed before its sync is complete to every reader: readers (this process, another
// program) reach a file through the kernel's page cache, which holds every byte written, synced
// or not; the rename swaps the name from one complete file to the other in one step. Syncing only
// decides what the disk holds after the machine itself stops (a power cut, a kernel crash); the
// end of this process, even a crash, loses nothing, since the kernel writes the pages out anyway.
//
// What a machine crash can lose when the sync is left to the background (pending_writes.h): on
// ext4 (data=ordered, auto_da_alloc, the defaults), a rename over an existing file makes the file
// system allocate and start writing the new file's blocks at the rename, and the journal commits
// the rename only after those blocks are on the disk. After a crash the path then names either
// the old picture or the new one, complete; what is lost is at most the last writes, whose rename
// the journal had not committed yet (a few seconds at most, and only until the background sync of
// the last one is done). A first write, with no file to replace, or a file system without that
// rule (ext4 mounted noauto_da_alloc or data=writeback, some others) may leave a file of the
// right size holding zeros, or an empty one, if the machine stops before the background sync.
// Where that matters (a user's own file), commit(Sync::BeforeRename) syncs the new file before
// renaming it, so a failed sync still keeps the old file.
//
// That write at the rename is the rename's whole cost (about 0.1 s for a 72 MB picture, longer
// while an earlier file still syncs), so the program's own copies, which a machine crash loses
// with the session anyway, are committed with Sync::AllInBackground: the two names are swapped
// (RENAME_EXCHANGE, which ext4 does not take as that cue) and the old file's new name removed,
// and everything else is left to the background as well. Until that sync is done, a machine
// crash may leave an empty file at the path.

#include <QByteArray>
#include <QString>

namespace imaging::writers {

class ReplacingFile {
public:
    // Makes the new file beside target; symbolic links are followed to the file they name, so
    // the link stays and its file is replaced. handle() is -1 when it could not be made.
    explicit ReplacingFile(const QString& target);
    ~ReplacingFile(); // cancel() unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The new file, open for writing at its start; -1 once committed or cancelled, or when it
    // could not be made.
    int handle() const { return fd_; }
    // Why the last step failed, and the system's error number for it (0 when none).
    const QString& errorString() const { return error_; }
    int errorNumber() const { return errno_; }

    enum class Sync {
        BeforeRename,   // the file reaches the disk first; a failed sync keeps the old file
        InBackground,   // the rename comes first; the sync is left to pending_writes.h
        AllInBackground // as InBackground, and the rename asks the file system for no write
    };
    // Renames the complete file over the target and hands what remains (syncs, releasing the
    // replaced file) to the background. False, with the old file kept, when the sync before the
    // rename or the rename itself fails.
    bool commit(Sync sync);
    // Removes the new file; the target stays as it was.
    void cancel();

private:
    bool fail(const QString& what, int error);
    bool placeNewFile(bool swap);

    QByteArray target_, temp_, folder_;
    QString targetPath_;
    int fd_ = -1;
    QString error_;
    int errno_ = 0;
};

} // namespace imaging::writers
