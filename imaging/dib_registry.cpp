/*
 * Maps DibHandles to QImages in one process-wide table guarded by a mutex. registerPicture hands
 * out the next counter value, pictureOf returns an implicitly shared copy under the lock, and
 * releasePicture erases the entry. The public DIB routines here are thin wrappers that report
 * failures under their own names.
 */
#include "dib_registry.h"

#include "error_report.h"
#include "pixel_store.h"
#include "routine_support.h"

#include <mutex>
#include <unordered_map>

namespace imaging {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<DibHandle, QImage> pictures;
    DibHandle next = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

DibHandle registerPicture(QImage picture) {
    if (picture.isNull()) return 0;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Stops issuing handles once the counter no longer holds a positive value.
    if (r.next <= 0) return 0; // every handle has been given out once
    const DibHandle dib = r.next++;
    r.pictures.emplace(dib, std::move(picture));
    return dib;
}

QImage pictureOf(DibHandle dib, const char* routine) {
    if (dib != 0) {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.pictures.find(dib);
        if (it != r.pictures.end()) return it->second;
    }
    if (routine) reportFailure(routine, {}, QStringLiteral("unknown handle %1").arg(dib));
    return {};
}

bool releasePicture(DibHandle dib) {
    // Dropping the last reference can free a large pixel buffer. Doing it after the lock keeps
    // other threads' lookups from waiting on that free.
    QImage released; // destroyed after the lock is let go
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.pictures.find(dib);
    if (it == r.pictures.end()) return false;
    released = std::move(it->second);
    r.pictures.erase(it);
    return true;
}

void DIBFree(DibHandle dib) {
    releasePicture(dib);
}

QImage DIBImage(DibHandle dib) {
    return pictureOf(dib);
}

DibHandle DIBFromImage(const QImage& image) {
    return registerPicture(toPixelStore(image));
}

int DIBBitsPerPixel(DibHandle dib) {
    return dibBitsPerPixel(pictureOf(dib));
}

DibHandle CopyDIB(DibHandle dib) {
    const QImage picture = pictureOf(dib, "CopyDIB");
    if (picture.isNull()) return 0;
    // A real copy of the pixels, so the new handle does not share them with the old.
    QImage copy = copyPicture("CopyDIB", picture); // reports its own failures
    return copy.isNull() ? 0 : registerPicture(std::move(copy));
}

} // namespace imaging
