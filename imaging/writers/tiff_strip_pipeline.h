#pragma once

// Encoding the strips of a TIFF page on several threads with libtiff's own codecs. Each worker
// holds a TIFF of its own, opened for writing in memory with the page's tags, and encodes one
// strip at a time with TIFFWriteEncodedStrip; the bytes the codec gives for that strip are kept
// and handed over, in strip order, to the thread that writes the real file. Strips are encoded
// independently by the TIFF format's design, so the file is the one a single writer would make.

#include <QString>

#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace imaging::writers {

struct StripPlan {
    std::uint32_t strips = 0;         // strips of the page
    std::uint32_t stripsPerChunk = 1; // strips a worker takes at a time
    std::size_t stripBytes = 0;       // raw bytes of a full strip
    // Gives a new TIFF the page's tags (size, samples, photometric, compression and its options,
    // rows per strip), so that its codec encodes a strip as the file's own would.
    std::function<void(TIFF*)> setTags;
    // Writes the raw rows of a strip to out (stripBytes long) and gives their byte count. Called
    // from several threads at once.
    std::function<std::size_t(std::uint32_t strip, unsigned char* out)> fillStrip;
};

// Receives one encoded strip; gives an empty string, or the reason of a failure.
using StripWriter =
    std::function<QString(std::uint32_t strip, const unsigned char* data, std::size_t size)>;

// Encodes every strip of the plan on up to `threads` worker threads and hands them to write in
// strip order, on the calling thread. At most three chunks per worker are held at once, so the
// memory stays bounded whatever the size of the page. The calling thread encodes a chunk itself
// when no worker has taken it (also when no thread can be started). Returns an empty string, or
// the first failure of a codec or of write, once every worker has stopped.
QString encodeStripsInParallel(const StripPlan& plan, int threads, const StripWriter& write);

} // namespace imaging::writers
