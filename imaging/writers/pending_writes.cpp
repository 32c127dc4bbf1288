#include "pending_writes.h"

#include "imaging/error_report.h"

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace imaging::writers {

namespace {

// Shared by the writers and the background thread. Never destroyed: the thread may still be
// waiting on it while the process ends, and ending the process loses nothing a reader could see
// (the kernel still writes the new files out and frees the replaced ones when their last
// descriptor closes with the process).
struct Queue {
    std::mutex mutex;
    std::condition_variable work;    // a handover came
    std::condition_variable changed; // a handover was done
    std::deque<Handover> waiting;
    int running = 0;     // handovers taken out of waiting, not done yet
    long long bytes = 0; // what the handovers held weigh
    bool started = false;
    bool failed = false;
    std::uint64_t handed = 0, done = 0;

    int held() const { return int(waiting.size()) + running; }
};

Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Does the work of one handover; false when the new file or its name may not be on the disk.
bool complete(const Handover& h) {
    bool ok = true;
    if (h.file >= 0) {
        // A file no name leads to any more (replaced again, or deleted) is not worth syncing.
        struct stat st;
        const bool named = ::fstat(h.file, &st) != 0 || st.st_nlink > 0;
        const int error = h.syncFile && named && ::fdatasync(h.file) != 0 ? errno : 0;
        if (error && !syncNotOffered(error)) {
            reportFailure("WriteDIBToFile", h.target,
                          QStringLiteral("the new file may not be on the disk: ") + reason(error));
            ok = false;
        }
        ::close(h.file);
    }
    if (h.folder >= 0) {
        const int error = ::fsync(h.folder) != 0 ? errno : 0;
        if (error && !syncNotOffered(error)) {
            reportFailure("WriteDIBToFile", h.target,
                          QStringLiteral("the new name may not be on the disk: ") + reason(error));
            ok = false;
        }
        ::close(h.folder);
    }
    // Last: when this was the last reference to the replaced file, its blocks are freed here.
    if (h.replaced >= 0) ::close(h.replaced);
    return ok;
}

void finish(Queue& q, const Handover& h, bool ok) {
    --q.running;
    q.bytes -= h.bytes;
    q.failed = q.failed || !ok;
    ++q.done;
    q.changed.notify_all();
}

[[noreturn]] void run() {
    // Nobody waits for this thread but FlushPendingWrites and a writer finding no room, and both
    // leave the processor to it: the operations of the window that run meanwhile come first.
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), 10);
    Queue& q = queue();
    std::unique_lock lock(q.mutex);
    for (;;) {
        q.work.wait(lock, [&] { return !q.waiting.empty(); });
        const Handover h = std::move(q.waiting.front());
        q.waiting.pop_front();
        ++q.running;
        lock.unlock();
        const bool ok = complete(h);
        lock.lock();
        finish(q, h, ok);
    }
}

} // namespace

void waitForRoom() {
    Queue& q = queue();
    std::unique_lock lock(q.mutex);
    q.changed.wait(lock, [&] { return q.held() < kMaxPending && q.bytes < kMaxPendingBytes; });
}

void handOver(Handover h) {
    Queue& q = queue();
    std::unique_lock lock(q.mutex);
    // Files of the same path still waiting have been renamed over: nobody can reach them by a
    // name any more, so syncing them would only delay this one. The folder is synced for this
    // handover's rename, which comes after theirs.
    for (Handover& earlier : q.waiting)
        if (earlier.target == h.target) {
            earlier.syncFile = false;
            if (earlier.folder >= 0) ::close(earlier.folder);
            earlier.folder = -1;
        }
    if (!q.started) {
        try {
            std::thread(run).detach();
            q.started = true;
        } catch (const std::system_error&) {
            // No thread to be had: the writer does the work itself, as it did before.
            ++q.handed;
            ++q.running;
            q.bytes += h.bytes;
            lock.unlock();
            const bool ok = complete(h);
            lock.lock();
            finish(q, h, ok);
            return;
        }
    }
    ++q.handed;
    q.bytes += h.bytes;
    q.waiting.push_back(std::move(h));
    q.work.notify_one();
}

bool workPending() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.held() > 0;
}

void waitForPending() {
    Queue& q = queue();
    std::unique_lock lock(q.mutex);
    const std::uint64_t until = q.handed;
    q.changed.wait(lock, [&] { return q.done >= until; });
}

bool syncNotOffered(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EROFS;
}

bool takeFailure() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    const bool failed = q.failed;
    q.failed = false;
    return failed;
}

} // namespace imaging::writers
