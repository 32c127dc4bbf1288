#include "tiff_strip_pipeline.h"

#include "imaging/tiff_messages.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace imaging::writers {

namespace {

// The file of a worker's TIFF: bytes written while a strip is encoded go to sink; the header
// and the directory libtiff writes around them are dropped. Offsets are only counted, so that
// libtiff sees a file that grows as it expects.
struct Capture {
    std::vector<unsigned char>* sink = nullptr;
    std::uint64_t pos = 0, end = 0;
    QString firstError;
    bool outOfMemory = false;
};

tsize_t captureRead(thandle_t, tdata_t, tsize_t) {
    return 0;
}
tsize_t captureWrite(thandle_t h, tdata_t buf, tsize_t size) {
    auto* c = static_cast<Capture*>(h);
    if (c->sink) {
        try {
            const auto* b = static_cast<const unsigned char*>(buf);
            c->sink->insert(c->sink->end(), b, b + size);
        } catch (const std::bad_alloc&) {
            c->outOfMemory = true;
            return -1;
        }
    }
    c->pos += std::uint64_t(size);
    c->end = std::max(c->end, c->pos);
    return size;
}
toff_t captureSeek(thandle_t h, toff_t offset, int whence) {
    auto* c = static_cast<Capture*>(h);
    c->pos = offset + (whence == SEEK_CUR ? c->pos : whence == SEEK_END ? c->end : 0);
    return c->pos;
}
int captureClose(thandle_t) {
    return 0;
}
toff_t captureSize(thandle_t h) {
    return static_cast<Capture*>(h)->end;
}
int captureMap(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void captureUnmap(thandle_t, tdata_t, toff_t) {}

// One worker's TIFF, held in memory with the page's tags.
class StripEncoder {
public:
    explicit StripEncoder(const StripPlan& plan) {
        std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                             TIFFOpenOptionsFree);
        if (!options) return;
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepFirstTiffError, &capture_.firstError);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreTiffWarning, nullptr);
        tif_ =
            TIFFClientOpenExt("strips", "w", &capture_, captureRead, captureWrite, captureSeek,
                              captureClose, captureSize, captureMap, captureUnmap, options.get());
        if (tif_) plan.setTags(tif_);
    }
    ~StripEncoder() {
        capture_.sink = nullptr;
        if (tif_) TIFFClose(tif_);
    }
    StripEncoder(const StripEncoder&) = delete;
    StripEncoder& operator=(const StripEncoder&) = delete;

    bool isOpen() const { return tif_ != nullptr; }

    // Appends the encoded bytes of strip, whose raw rows are raw[0, size), to out.
    bool encode(std::uint32_t strip, unsigned char* raw, std::size_t size,
                std::vector<unsigned char>& out) {
        capture_.sink = &out;
        const tmsize_t done = TIFFWriteEncodedStrip(tif_, strip, raw, tmsize_t(size));
        capture_.sink = nullptr;
        return done == tmsize_t(size) && !capture_.outOfMemory;
    }

    QString error() const {
        if (capture_.outOfMemory) return QStringLiteral("out of memory");
        if (!capture_.firstError.isEmpty()) return capture_.firstError;
        return tif_ ? QStringLiteral("cannot encode a strip")
                    : QStringLiteral("cannot start a strip encoder");
    }

private:
    Capture capture_;
    TIFF* tif_ = nullptr;
};

// The encoded strips of one chunk, back to back.
struct Chunk {
    std::vector<unsigned char> bytes;
    std::vector<std::size_t> sizes;
    bool ready = false;
};

class Pipeline {
public:
    Pipeline(const StripPlan& plan, int threads, const StripWriter& write)
        : plan_(plan), write_(write),
          chunks_((plan.strips + plan.stripsPerChunk - 1) / plan.stripsPerChunk),
          slots_(std::min<std::uint32_t>(chunks_, std::uint32_t(3 * std::max(threads, 1)))) {
        for (int t = 0; t < threads; ++t) {
            try {
                workers_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break; // the calling thread encodes what no worker takes
            }
        }
    }
    ~Pipeline() {
        stopAll({});
        for (std::thread& t : workers_)
            t.join();
    }

    QString run() {
        std::optional<StripEncoder> own;
        std::vector<unsigned char> raw;
        for (std::uint32_t k = 0; k < chunks_; ++k) {
            Chunk& chunk = slotOf(k);
            {
                std::unique_lock lock(mutex_);
                while (!chunk.ready && !stop_) {
                    if (next_ == k) {
                        // Nobody has taken it: encode it here rather than wait.
                        ++next_;
                        lock.unlock();
                        const bool ok = encodeHere(own, raw, k);
                        lock.lock();
                        if (!ok) break;
                        chunk.ready = true;
                        break;
                    }
                    changed_.wait(lock);
                }
                if (stop_) return failure_;
            }
            std::uint32_t strip = k * plan_.stripsPerChunk;
            std::size_t at = 0;
            for (std::size_t size : chunk.sizes) {
                const QString error = write_(strip++, chunk.bytes.data() + at, size);
                if (!error.isEmpty()) {
                    stopAll(error);
                    return error;
                }
                at += size;
            }
            {
                std::lock_guard lock(mutex_);
                chunk.ready = false;
                ++written_;
            }
            changed_.notify_all();
        }
        return {};
    }

private:
    Chunk& slotOf(std::uint32_t k) { return slots_[k % slots_.size()]; }

    void stopAll(const QString& reason) {
        {
            std::lock_guard lock(mutex_);
            if (failure_.isEmpty()) failure_ = reason;
            stop_ = true;
        }
        changed_.notify_all();
    }

    // Encodes chunk k into its slot with encoder; the reason of a failure goes to stopAll.
    bool encodeChunk(StripEncoder& encoder, std::vector<unsigned char>& raw, std::uint32_t k) {
        Chunk& chunk = slotOf(k);
        try {
            raw.resize(plan_.stripBytes);
            // Room for the chunk compressed a little worse than not at all, taken once: growing
            // the buffer copies it and touches fresh pages.
            chunk.bytes.reserve(plan_.stripsPerChunk * plan_.stripBytes / 8 * 9 + 4096);
            chunk.bytes.clear();
            chunk.sizes.clear();
            const std::uint32_t first = k * plan_.stripsPerChunk;
            const std::uint32_t end = std::min(plan_.strips, first + plan_.stripsPerChunk);
            for (std::uint32_t strip = first; strip < end; ++strip) {
                const std::size_t size = plan_.fillStrip(strip, raw.data());
                const std::size_t before = chunk.bytes.size();
                if (!encoder.encode(strip, raw.data(), size, chunk.bytes)) {
                    stopAll(encoder.error());
                    return false;
                }
                chunk.sizes.push_back(chunk.bytes.size() - before);
            }
        } catch (const std::bad_alloc&) {
            stopAll(QStringLiteral("out of memory"));
            return false;
        }
        return true;
    }

    bool encodeHere(std::optional<StripEncoder>& encoder, std::vector<unsigned char>& raw,
                    std::uint32_t k) {
        if (!encoder) encoder.emplace(plan_);
        if (!encoder->isOpen()) {
            stopAll(encoder->error());
            return false;
        }
        return encodeChunk(*encoder, raw, k);
    }

    void work() {
        StripEncoder encoder(plan_);
        if (!encoder.isOpen()) return; // the calling thread encodes what is left
        std::vector<unsigned char> raw;
        for (;;) {
            std::uint32_t k;
            {
                std::unique_lock lock(mutex_);
                // Chunk k reuses the slot of chunk k - slots, which must be written first.
                changed_.wait(lock, [&] {
                    return stop_ || next_ >= chunks_ || next_ < written_ + slots_.size();
                });
                if (stop_ || next_ >= chunks_) return;
                k = next_++;
            }
            if (!encodeChunk(encoder, raw, k)) return;
            {
                std::lock_guard lock(mutex_);
                slotOf(k).ready = true;
            }
            changed_.notify_all();
        }
    }

    const StripPlan& plan_;
    const StripWriter& write_;
    const std::uint32_t chunks_;
    std::vector<Chunk> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint32_t next_ = 0;    // the next chunk to encode
    std::uint32_t written_ = 0; // chunks written
    bool stop_ = false;
    QString failure_;
    std::vector<std::thread> workers_; // last: started once everything above is set up
};

} // namespace

QString encodeStripsInParallel(const StripPlan& plan, int threads, const StripWriter& write) {
    if (plan.strips == 0) return {};
    Pipeline pipeline(plan, threads, write);
    return pipeline.run();
}

} // namespace imaging::writers
