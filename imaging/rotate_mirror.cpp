// RotateDIB and MirrorDIB: exact quarter turns and the left-right mirror, pixel moves only, so
// every format keeps its depth and palette. Quarter turns go through the picture in square tiles
// so that both the rows read and the rows written stay in the cache, and fetch the next tile's
// source rows ahead: a tile reads from 48 rows at once, more streams than the processor follows
// by itself (this halves the time of a quarter turn of a big picture). The source rows are taken
// a block at a time: the slice of a block's rows that one band of tiles reads (about 200 KB)
// stays in the cache for the next band, which reads the cache lines beside it. Without blocks a
// band went through every row of the picture, and for the 9000 or 12000 rows of a 108 MP picture
// the lines it shared with the next band were gone by then (a quarter turn of 12000 x 9000 took
// 6 times as long as one of 6000 x 4000 instead of 4.5).
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "routine_support.h"
#include "turns.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace imaging {

namespace {

constexpr int kTile = 48;
// Source rows per block (see the top of the file).
constexpr int kBlock = 1024;

struct Planes {
    const uchar* in;
    qsizetype inStride;
    uchar* out;
    qsizetype outStride;
};

Planes planesOf(const QImage& source, QImage& target) {
    uchar* out = target.bits(); // detach once, before any thread starts
    return {source.constBits(), source.bytesPerLine(), out, target.bytesPerLine()};
}

inline int bitAt(const uchar* row, int x) {
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}
inline void setBit(uchar* row, int x) {
    row[x >> 3] |= uchar(0x80 >> (x & 7));
}

// Moves one 3-byte pixel as a 4-byte load and store: the extra byte lands on the next pixel
// of the row being written, which is written right after. Never for the last pixel of a row
// written (it would spill into the next row) nor reading the last pixel of a row read (it
// could read past the picture).
inline void movePixelWide(uchar* to, const uchar* from) {
    std::uint32_t v;
    std::memcpy(&v, from, 4);
    std::memcpy(to, &v, 4);
}

// Quarter turn of a byte-aligned picture of B bytes per pixel. Target row y is source column
// y (clockwise) or w - 1 - y (anticlockwise).
template <int B> void quarterTurn(const QImage& source, QImage& target, bool clockwise) {
    const int w = source.width(), h = source.height();
    const Planes p = planesOf(source, target);
    forRowBands(w, std::int64_t(h) * B, [&](int y0, int y1) {
        for (int bx = 0; bx < h; bx += kBlock) {
            const int bx1 = std::min(h, bx + kBlock);
            for (int ty = y0; ty < y1; ty += kTile) {
                const int ty1 = std::min(y1, ty + kTile);
                // Source columns of target rows [ty, ty1), as a byte range of a source row.
                const std::size_t first = std::size_t(clockwise ? ty : w - ty1) * B;
                const std::size_t end = std::size_t(clockwise ? ty1 : w - ty) * B;
                for (int tx = bx; tx < bx1; tx += kTile) {
                    const int tx1 = std::min(bx1, tx + kTile);
                    for (int x = tx1; x < std::min(bx1, tx1 + kTile); ++x) {
                        const uchar* row = p.in + (clockwise ? h - 1 - x : x) * p.inStride;
                        for (std::size_t b = first; b < end; b += 64)
                            __builtin_prefetch(row + b);
                    }
                    for (int y = ty; y < ty1; ++y) {
                        uchar* o = p.out + y * p.outStride + std::size_t(tx) * B;
                        const int column = clockwise ? y : w - 1 - y;
                        // Source pixel of target x = tx, and the step to the next one.
                        const qsizetype step = clockwise ? -p.inStride : p.inStride;
                        const uchar* in = p.in + std::size_t(column) * B +
                                          (clockwise ? h - 1 - tx : tx) * p.inStride;
                        int x = tx;
                        if constexpr (B == 3) {
                            const int wideEnd = (column == w - 1) ? tx : std::min(tx1, h - 1);
                            for (; x < wideEnd; ++x, o += 3, in += step)
                                movePixelWide(o, in);
                        }
                        for (; x < tx1; ++x, o += B, in += step)
                            std::memcpy(o, in, B);
                    }
                }
            }
        }
    });
}

void quarterTurnMono(const QImage& source, QImage& target, bool clockwise) {
    const int w = source.width(), h = source.height();
    const Planes p = planesOf(source, target);
    forRowBands(w, h / 8 + 1, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uchar* o = p.out + y * p.outStride;
            std::memset(o, 0, std::size_t(p.outStride));
            const int column = clockwise ? y : w - 1 - y;
            for (int x = 0; x < h; ++x) {
                const int row = clockwise ? h - 1 - x : x;
                if (bitAt(p.in + row * p.inStride, column)) setBit(o, x);
            }
        }
    });
}

constexpr std::array<uchar, 256> kBitReversed = [] {
    std::array<uchar, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) r |= 0x80 >> b;
        t[i] = uchar(r);
    }
    return t;
}();

// Writes the left-right mirror of one row of w pixels.
void mirrorRow(const uchar* in, uchar* out, int w, QImage::Format format) {
    switch (format) {
    case QImage::Format_BGR888: {
        // Wide moves except for the first pixel read (the row's last) and the last written.
        if (w >= 2) std::memcpy(out, in + 3 * (w - 1), 3);
        for (int x = 1, r = w - 2; x < w - 1; ++x, --r)
            movePixelWide(out + 3 * x, in + 3 * r);
        std::memcpy(out + 3 * (w - 1), in, 3);
        return;
    }
    case QImage::Format_Indexed8:
        std::reverse_copy(in, in + w, out);
        return;
    default: { // Mono: reverse the bytes and their bits, then shift the padding bits away
        const int bytes = (w + 7) / 8;
        const int shift = bytes * 8 - w;
        for (int i = 0; i < bytes; ++i)
            out[i] = kBitReversed[in[bytes - 1 - i]];
        if (shift) {
            for (int i = 0; i < bytes; ++i) {
                const int next = i + 1 < bytes ? out[i + 1] : 0;
                out[i] = uchar((out[i] << shift) | (next >> (8 - shift)));
            }
        }
    }
    }
}

// Mirrors every row; with upsideDown the row order turns too (a half turn).
void mirrorRows(const QImage& source, QImage& target, bool upsideDown) {
    const int w = source.width(), h = source.height();
    const Planes p = planesOf(source, target);
    const QImage::Format format = source.format();
    forRowBands(h, p.inStride, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const int from = upsideDown ? h - 1 - y : y;
            mirrorRow(p.in + from * p.inStride, p.out + y * p.outStride, w, format);
        }
    });
}

QImage sameKind(const char* routine, const QImage& source, int width, int height) {
    QImage target = newPicture(routine, width, height, source.format());
    if (!target.isNull() && source.colorCount() > 0) target.setColorTable(source.colorTable());
    return target;
}

} // namespace

QImage rotatedPicture(const char* routine, const QImage& source, int degrees) {
    const bool half = degrees == 180;
    QImage target = half ? sameKind(routine, source, source.width(), source.height())
                         : sameKind(routine, source, source.height(), source.width());
    if (target.isNull()) return target;
    if (half) {
        mirrorRows(source, target, true);
    } else {
        const bool clockwise = degrees == 90;
        switch (source.format()) {
        case QImage::Format_BGR888:
            quarterTurn<3>(source, target, clockwise);
            break;
        case QImage::Format_Indexed8:
            quarterTurn<1>(source, target, clockwise);
            break;
        default:
            quarterTurnMono(source, target, clockwise);
        }
    }
    return target;
}

QImage mirroredPicture(const char* routine, const QImage& source) {
    QImage target = sameKind(routine, source, source.width(), source.height());
    if (!target.isNull()) mirrorRows(source, target, false);
    return target;
}

DibHandle RotateDIB(DibHandle dib, int degrees) {
    const QImage source = pictureOf(dib, "RotateDIB");
    if (source.isNull()) return 0;
    if (degrees != 90 && degrees != 180 && degrees != 270) {
        reportFailure("RotateDIB", {},
                      QStringLiteral("angle %1 is not 90, 180 or 270").arg(degrees));
        return 0;
    }
    QImage target = rotatedPicture("RotateDIB", source, degrees);
    if (target.isNull()) return 0;
    return keepResult("RotateDIB", std::move(target));
}

DibHandle MirrorDIB(DibHandle dib, int direction) {
    // Every caller passes -1; the mirror is about the vertical axis whatever the direction.
    Q_UNUSED(direction);
    const QImage source = pictureOf(dib, "MirrorDIB");
    if (source.isNull()) return 0;
    QImage target = mirroredPicture("MirrorDIB", source);
    if (target.isNull()) return 0;
    return keepResult("MirrorDIB", std::move(target));
}

} // namespace imaging
