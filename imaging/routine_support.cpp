/*
 * Sets up new pictures and moves results between routines. newPicture checks the size limit,
 * allocates through allocatePixels and reports either failure, so callers only test for a null
 * image. copyPicture and trueColourOf build on newPicture and spread their row loops over cores
 * with forRowBands. rowToBgr and trueColourOf share BgrTable for palette lookups, and keepResult
 * turns a finished image into a registered handle.
 */
#include "routine_support.h"
#include "dib.h"

#include "dib_registry.h"
#include "error_report.h"
#include "picture_memory.h"
#include "pixel_store.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace imaging {

// A null result is taken to mean the allocation failed; any other image is handed to
// registerPicture, whose handle is returned.
DibHandle keepResult(const char* routine, QImage result) {
    if (result.isNull()) {
        reportFailure(routine, {}, QStringLiteral("out of memory"));
        return 0;
    }
    return registerPicture(std::move(result));
}

bool sizeAllowed(const char* routine, std::int64_t width, std::int64_t height, int bitsPerPixel) {
    // pictureSizeAllowed decides; this wrapper only adds the report with the requested dimensions.
    if (pictureSizeAllowed(width, height, bitsPerPixel)) return true;
    reportFailure(
        routine, {},
        QStringLiteral("a %1 x %2 picture exceeds the size limit").arg(width).arg(height));
    return false;
}

QImage newPicture(const char* routine, std::int64_t width, std::int64_t height,
                  QImage::Format format) {
    // Mono counts 1 bit per pixel, Indexed8 8, and every other format 24, so a 1000 x 1000
    // Indexed8 picture is checked as 8 000 000 bits.
    const int bits = format == QImage::Format_Mono ? 1 : format == QImage::Format_Indexed8 ? 8 : 24;
    if (!sizeAllowed(routine, width, height, bits)) return {};
    // The int casts come only after sizeAllowed has passed.
    QImage picture = allocatePixels(int(width), int(height), format);
    // Failure is reported here, so callers can simply return on a null image.
    if (picture.isNull()) reportFailure(routine, {}, QStringLiteral("out of memory"));
    return picture;
}

QImage copyPicture(const char* routine, const QImage& picture) {
    QImage copy = newPicture(routine, picture.width(), picture.height(), picture.format());
    if (copy.isNull()) return copy;
    // newPicture gives palette formats no table, so it is copied; for BGR888 the table is empty.
    copy.setColorTable(picture.colorTable());
    const qsizetype bytes = picture.sizeInBytes();
    const uchar* in = picture.constBits();
    uchar* out = copy.bits();
    const qsizetype stride = picture.bytesPerLine();
    // Both pictures use the source stride, which relies on equal format and width giving equal
    // bytesPerLine; each band is then one contiguous memcpy.
    forRowBands(picture.height(), stride, [&](int y0, int y1) {
        std::memcpy(out + y0 * stride, in + y0 * stride, std::size_t(y1 - y0) * stride);
    });
    Q_ASSERT(bytes == copy.sizeInBytes());
    return copy;
}

namespace {

// The colour table as B, G, R bytes, 256 entries (missing entries black).
struct BgrTable {
    // Zero-initialised, so indexes past the colour table read as black; a Mono table of one entry
    // makes bit 1 black.
    uchar bgr[256][3] = {};
    explicit BgrTable(const QImage& picture) {
        const QList<QRgb> table = picture.colorTable();
        for (int i = 0; i < std::min<int>(256, table.size()); ++i) {
            bgr[i][0] = uchar(qBlue(table[i]));
            bgr[i][1] = uchar(qGreen(table[i]));
            bgr[i][2] = uchar(qRed(table[i]));
        }
    }
};

} // namespace

// Does no bounds checks: the caller keeps [x0, x0 + count) inside the width and y inside the
// height.
void rowToBgr(const QImage& picture, int y, int x0, int count, uchar* out) {
    const uchar* row = picture.constScanLine(y);
    switch (picture.format()) {
    case QImage::Format_BGR888:
        std::memcpy(out, row + 3 * std::size_t(x0), 3 * std::size_t(count));
        return;
    case QImage::Format_Indexed8: {
        // The table is rebuilt on each call, so once per row for a whole-picture loop.
        const BgrTable t(picture);
        for (int i = 0; i < count; ++i)
            std::memcpy(out + 3 * i, t.bgr[row[x0 + i]], 3);
        return;
    }
    case QImage::Format_Mono: {
        const BgrTable t(picture);
        for (int i = 0; i < count; ++i) {
            const int x = x0 + i;
            // The leftmost pixel is the byte's top bit: for x = 10 it reads byte 1, shifted right
            // by 7 - 2 = 5.
            std::memcpy(out + 3 * i, t.bgr[(row[x >> 3] >> (7 - (x & 7))) & 1], 3);
        }
        return;
    }
    default: // not a store format: go through Qt's conversion, row by row
        // The temporary strip lives until the end of this full expression, so its bits stay valid
        // for the copy.
        std::memcpy(
            out, picture.copy(x0, y, count, 1).convertToFormat(QImage::Format_BGR888).constBits(),
            3 * std::size_t(count));
    }
}

QImage trueColourOf(const char* routine, const QImage& picture) {
    // The returned image shares its data with the argument; nothing is copied.
    if (picture.format() == QImage::Format_BGR888) return picture;
    QImage out = newPicture(routine, picture.width(), picture.height(), QImage::Format_BGR888);
    if (out.isNull()) return out;
    if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono) {
        const BgrTable t(picture);
        // Lets each pixel be written as one 4-byte store instead of a 3-byte copy.
        std::uint32_t wide[256] = {}; // the B, G, R bytes in memory order, then a spare byte
        for (int i = 0; i < 256; ++i)
            std::memcpy(&wide[i], t.bgr[i], 3);
        const bool mono = picture.format() == QImage::Format_Mono;
        const int w = picture.width();
        // The work per row is 4 bytes per pixel, for the 4-byte stores.
        forRowBands(picture.height(), 4 * std::int64_t(w), [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const uchar* in = picture.constScanLine(y);
                uchar* o = out.scanLine(y);
                if (mono) {
                    for (int x = 0; x < w; ++x)
                        std::memcpy(o + 3 * x, t.bgr[(in[x >> 3] >> (7 - (x & 7))) & 1], 3);
                } else {
                    // Each pixel as one 4-byte store whose last byte the next pixel overwrites;
                    // the row's last pixel exactly, so nothing spills into the next row.
                    int x = 0;
                    for (; x < w - 1; ++x)
                        std::memcpy(o + 3 * x, &wide[in[x]], 4);
                    // The last pixel is written with 3 bytes, and a picture 1 pixel wide takes
                    // only this path.
                    if (x < w) std::memcpy(o + 3 * x, t.bgr[in[x]], 3);
                }
            }
        });
    } else {
        // Any other format converts row by row on one thread through Qt.
        for (int y = 0; y < picture.height(); ++y)
            rowToBgr(picture, y, 0, picture.width(), out.scanLine(y));
    }
    return out;
}

// Uses as many threads as the smallest of: the cores (capped at 8), the work divided by 4 MiB (at
// least 1), and the row count. For example, 4000 rows of 18000 bytes is 72 000 000 bytes, which
// gives 17, so 8 threads run on an 8-core machine.
void forRowBands(int rows, std::int64_t workPerRow, const std::function<void(int, int)>& body) {
    // Below a few megabytes a thread costs more than it saves.
    constexpr std::int64_t kWorkPerThread = std::int64_t(4) << 20;
    // hardware_concurrency may give 0, which becomes 1 here.
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const std::int64_t work = workPerRow * rows;
    const int threads = int(
        std::min<std::int64_t>({cores, std::max<std::int64_t>(1, work / kWorkPerThread), rows}));
    // With zero rows, threads is 0 and body is never called.
    if (threads <= 1) {
        if (rows > 0) body(0, rows);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    // Ceiling division: 10 rows over 4 threads gives bands of 3, namely [0,3), [3,6), [6,9) and
    // [9,10).
    const int band = (rows + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        const int y0 = t * band, y1 = std::min(rows, y0 + band);
        // Trailing bands can be empty: 9 rows over 8 threads gives bands of 2, and thread 5 would
        // start at row 10.
        if (y0 >= y1) continue;
        try {
            pool.emplace_back([&body, y0, y1] { body(y0, y1); });
        } catch (const std::system_error&) {
            // The band still runs, only in sequence on this thread before band 0.
            body(y0, y1); // no thread to be had: do the band here
        }
    }
    // Band 0 runs on the calling thread while the others work.
    body(0, std::min(rows, band));
    // Joining before returning keeps body, which the threads hold by reference, alive until every
    // thread has finished.
    for (std::thread& th : pool)
        th.join();
}

} // namespace imaging
