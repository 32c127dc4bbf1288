#include "picture_memory.h"

#include "pixel_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace imaging {

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;
// Below this a block of its own would mostly hold padding, and the faults are few anyway.
constexpr std::int64_t kOwnBlockMinimum = std::int64_t(4) << 20;
constexpr std::size_t kPoolBlocks = 3;
constexpr std::size_t kPoolBytes = std::size_t(kMaxPictureBytes / 4);
// Fuzzing builds keep every picture on the allocator, whose blocks AddressSanitizer guards: an
// overrun of a picture would go unseen inside a block of our own.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kCheckedBuild = true;
#else
constexpr bool kCheckedBuild = false;
#endif

struct Block {
    void* address = nullptr;
    std::size_t length = 0; // a multiple of kLargePage
};

// A fresh block aligned on a large page, so that every 2 MiB of it can be one large page.
Block mapBlock(std::size_t length) {
    const std::size_t span = length + kLargePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return {};
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t end = start + span, used = aligned + length;
    if (end > used) munmap(reinterpret_cast<void*>(used), end - used);
    void* address = reinterpret_cast<void*>(aligned);
    madvise(address, length, MADV_HUGEPAGE); // a hint: without large pages it still works
    return {address, length};
}

void unmapBlock(const Block& block) {
    munmap(block.address, block.length);
}

// Freed blocks, the most recently freed last. Never destroyed: a picture may be freed while the
// program's statics are being torn down.
class Pool {
public:
    // The smallest pooled block that holds length bytes without wasting more than half of it.
    Block take(std::size_t length) {
        const std::lock_guard lock(mutex_);
        auto best = blocks_.end();
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
            if (it->length >= length && it->length <= length + length / 2 &&
                (best == blocks_.end() || it->length < best->length))
                best = it;
        if (best == blocks_.end()) return {};
        const Block block = *best;
        blocks_.erase(best);
        bytes_ -= block.length;
        return block;
    }

    void give(const Block& block) {
        std::vector<Block> evicted;
        {
            const std::lock_guard lock(mutex_);
            blocks_.push_back(block);
            bytes_ += block.length;
            while (!blocks_.empty() && (blocks_.size() > kPoolBlocks || bytes_ > kPoolBytes ||
                                        bytes_ > oneAndAHalfOfTheBiggest())) {
                evicted.push_back(blocks_.front());
                bytes_ -= blocks_.front().length;
                blocks_.erase(blocks_.begin());
            }
        }
        for (const Block& b : evicted)
            unmapBlock(b); // outside the lock: unmapping a big block takes a while
    }

    std::vector<Block> takeAll() {
        const std::lock_guard lock(mutex_);
        bytes_ = 0;
        return std::exchange(blocks_, {});
    }

    std::int64_t bytes() {
        const std::lock_guard lock(mutex_);
        return std::int64_t(bytes_);
    }

private:
    // What the pool keeps beside the pictures in use: a step of the program frees about one
    // picture for the next step's result, so a second block of the biggest size would only
    // hold memory (a 72 MB photo's window stayed at five pictures after 100 steps).
    std::size_t oneAndAHalfOfTheBiggest() const {
        std::size_t biggest = 0;
        for (const Block& b : blocks_) biggest = std::max(biggest, b.length);
        return biggest + biggest / 2;
    }

    std::mutex mutex_;
    std::vector<Block> blocks_;
    std::size_t bytes_ = 0;
};

Pool& pool() {
    static Pool* const instance = new Pool;
    return *instance;
}

// QImage's cleanup function for pictures on a block: the block goes back to the pool.
void returnBlock(void* info) {
    auto* block = static_cast<Block*>(info);
    pool().give(*block);
    delete block;
}

} // namespace

QImage allocatePixels(int width, int height, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const std::int64_t stride = ((std::int64_t(width) * depth + 31) >> 5) << 2;
    const std::int64_t bytes = stride * height;
    if (width <= 0 || height <= 0 || bytes < kOwnBlockMinimum || kCheckedBuild)
        return QImage(width, height, format);

    const std::size_t length = (std::size_t(bytes) + kLargePage - 1) & ~(kLargePage - 1);
    Block block = pool().take(length);
    if (!block.address) block = mapBlock(length);
    if (!block.address) return {};
    auto* info = new Block(block);
    QImage picture(static_cast<uchar*>(block.address), width, height, qsizetype(stride), format,
                   returnBlock, info);
    if (picture.isNull()) returnBlock(info); // QImage refused the buffer and did not take it
    return picture;
}

void releasePooledPixels() {
    for (const Block& block : pool().takeAll())
        unmapBlock(block);
}

std::int64_t pooledPixelBytes() {
    return pool().bytes();
}

RowRing::RowRing(RowRing&& other) noexcept
    : base(std::exchange(other.base, nullptr)), count(std::exchange(other.count, 0)),
      rowStride(std::exchange(other.rowStride, 0)) {}

RowRing& RowRing::operator=(RowRing&& other) noexcept {
    if (this != &other) {
        release();
        base = std::exchange(other.base, nullptr);
        count = std::exchange(other.count, 0);
        rowStride = std::exchange(other.rowStride, 0);
    }
    return *this;
}

RowRing::~RowRing() {
    release();
}

void RowRing::release() {
    if (base != nullptr) munmap(base, 2 * std::size_t(count) * std::size_t(rowStride));
    base = nullptr;
    count = 0;
    rowStride = 0;
}

bool RowRing::reserve(int rows, qsizetype rowBytes) {
    if (rows <= 0 || rowBytes <= 0) return false;
    const qsizetype stride = (rowBytes + 63) / 64 * 64;
    // The block must be whole pages for its second mapping to follow the first.
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::size_t wanted = 1;
    while (wanted < std::size_t(rows) || wanted * std::size_t(stride) % page != 0)
        wanted *= 2;
    if (base != nullptr && std::size_t(count) >= wanted && rowStride == stride) return true;
    release();

    const std::size_t bytes = wanted * std::size_t(stride);
    const int file = memfd_create("lumbrado rows", MFD_CLOEXEC);
    if (file < 0) return false;
    void* area = MAP_FAILED;
    if (ftruncate(file, off_t(bytes)) == 0)
        area = mmap(nullptr, 2 * bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    bool mapped = false;
    if (area != MAP_FAILED) {
        auto* start = static_cast<uchar*>(area);
        mapped = mmap(start, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, file, 0) !=
                     MAP_FAILED &&
                 mmap(start + bytes, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, file,
                      0) != MAP_FAILED;
        if (!mapped) munmap(area, 2 * bytes);
    }
    close(file); // the mappings keep the memory
    if (!mapped) return false;
    base = static_cast<uchar*>(area);
    count = int(wanted);
    rowStride = stride;
    return true;
}

} // namespace imaging
