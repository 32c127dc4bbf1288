#pragma once

// What remains of a file's replacement once no reader can tell the difference, done on one
// background thread: the sync of the new file and of its folder to the disk, and the release of
// the file it replaced (dropping the last reference to a 72 MB file frees its blocks, tens of
// milliseconds on a disk mounted with `discard`). The file at the target's path is complete
// before any of this starts, since the new file was written in full before it was renamed there.
//
// Work is done in the order it was handed over. What is held is bounded: at most kMaxPending
// handovers, and a writer does not begin while they weigh kMaxPendingBytes or more (the bytes
// still to sync and the blocks of replaced and removed files still in use). The bound is wide
// enough that steps done back to back as fast as a user can click never wait for the disk: a
// step's write lands while earlier ones still sync. A
// file renamed over before its own sync began is not synced any more (no path names it), only
// released, so a burst of writes to one path costs one sync at the end, not one per write.

#include <QString>

namespace imaging::writers {

// A removal (file_removal.h) hands over only the reference to the removed file.
struct Handover {
    QString target;        // the path the new file now has, for reports and for bursts
    int file = -1;         // the new file, closed when done
    bool syncFile = false; // whether file still has to reach the disk
    int folder = -1;       // the target's folder, synced for the rename and closed; or -1
    int replaced = -1;     // a reference to the file the rename replaced, dropped last; or -1
    long long bytes = 0;   // what it holds: the new file's size and the replaced file's
};

constexpr int kMaxPending = 16;
// About three seconds of writing for a common SSD: three steps of a 12000 x 9000 picture (a
// 324 MB working file and the file it replaced each), many of a 6000 x 4000 photo.
constexpr long long kMaxPendingBytes = 2LL << 30;

// Waits until fewer than kMaxPending handovers, weighing less than kMaxPendingBytes, are held.
void waitForRoom();

// Takes the descriptors of h and does its work on the background thread (on the calling thread
// when no thread can be started).
void handOver(Handover h);

// True when some handover is still held (a replaced file may still hold its blocks).
bool workPending();

// Waits until every handover made before the call is done.
void waitForPending();

// True when a background sync failed since the last call; clears that.
bool takeFailure();

// True for the error numbers of a sync that a file system does not offer (some cannot sync a
// folder, or at all): nothing is lost there by not syncing, so it is no failure.
bool syncNotOffered(int error);

} // namespace imaging::writers
