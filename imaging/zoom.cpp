// ZoomDIB: scaling by a percentage across and down. The new size is round(width x px / 100) by
// round(height x py / 100), at least 1 x 1. Along each axis on its own, shrinking averages the
// area each new pixel covers (a box filter of exact coverage) and enlarging interpolates
// linearly between the two nearest pixel centres; 100 % copies. The work is separable: one axis
// is resampled into rows of floats, then the other (resample() says which goes first).
//
// A palette picture keeps its palette when every pixel of the scaled picture is one of its
// palette colours (a 100 % scale, areas of one colour); as soon as the smoothing made a colour
// of its own the result is in true colour. Palette rows are expanded one at a time, so the
// whole picture is never held in true colour besides the result.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "picture_memory.h"
#include "pixel_store.h"
#include "routine_support.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace imaging {

namespace {

std::int64_t scaledLength(int length, int percent) {
    return std::max<std::int64_t>(1, (std::int64_t(length) * percent + 50) / 100);
}

// The source pixels each target pixel of one axis takes, with their weights (summing to 1).
struct Taps {
    std::vector<int> first;     // first source index of each target index
    std::vector<int> count;     // number of source indices
    std::vector<float> weights; // count weights per target index, from offset[t]
    std::vector<int> offset;
    int widest = 1;
};

Taps tapsFor(int source, int target) {
    Taps t;
    t.first.resize(target);
    t.count.resize(target);
    t.offset.resize(target);
    const double scale = double(source) / target; // source pixels per target pixel
    for (int i = 0; i < target; ++i) {
        t.offset[i] = int(t.weights.size());
        if (source == target) {
            t.first[i] = i;
            t.count[i] = 1;
            t.weights.push_back(1.0f);
        } else if (scale > 1.0) {
            // Area: the target pixel covers [i * scale, (i + 1) * scale) of the source.
            const double from = i * scale, to = std::min<double>(source, (i + 1) * scale);
            const int first = int(from), last = std::min(source - 1, int(std::ceil(to)) - 1);
            t.first[i] = first;
            t.count[i] = last - first + 1;
            for (int s = first; s <= last; ++s) {
                const double covered = std::min<double>(s + 1, to) - std::max<double>(s, from);
                t.weights.push_back(float(covered / scale));
            }
        } else {
            // Linear between the two nearest source centres, edges held.
            const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(source - 1));
            const int left = std::min(int(at), source - 1);
            const float f = float(at - left);
            t.first[i] = left;
            if (left + 1 < source && f > 0) {
                t.count[i] = 2;
                t.weights.push_back(1.0f - f);
                t.weights.push_back(f);
            } else {
                t.count[i] = 1;
                t.weights.push_back(1.0f);
            }
        }
        t.widest = std::max(t.widest, t.count[i]);
    }
    return t;
}

// The loops below are written for the vectoriser; on x86-64 each also gets an AVX2 copy, chosen
// when the program starts on a processor that has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LUMBRADO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LUMBRADO_VECTOR_CLONES
#endif

// Four floats, one pixel's B, G, R and a spare lane: the taps of a row are added a pixel at a
// time, all three channels at once.
typedef float Pixel4 __attribute__((vector_size(16)));

inline Pixel4 load4(const float* p) {
    Pixel4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// sum[i] = w * row[i], or sum[i] += w * row[i] when add, for i in [0, n).
template <typename T>
LUMBRADO_VECTOR_CLONES void weighRow(float* __restrict sum, const T* __restrict row, float w, int n,
                                     bool add) {
    if (add) {
        for (int i = 0; i < n; ++i)
            sum[i] += w * float(row[i]);
    } else {
        for (int i = 0; i < n; ++i)
            sum[i] = w * float(row[i]);
    }
}

// Rounded and clamped to bytes.
LUMBRADO_VECTOR_CLONES void toBytes(const float* __restrict sum, uchar* __restrict out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = uchar(std::clamp(sum[i] + 0.5f, 0.0f, 255.0f));
}

// Bytes as floats.
LUMBRADO_VECTOR_CLONES void toFloats(const uchar* __restrict in, float* __restrict out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = float(in[i]);
}

// acc[i] = row[i], or acc[i] += row[i] when add, for i in [0, n).
LUMBRADO_VECTOR_CLONES void addRow(std::uint16_t* __restrict acc, const uchar* __restrict row,
                                   int n, bool add) {
    if (add) {
        for (int i = 0; i < n; ++i)
            acc[i] = std::uint16_t(acc[i] + row[i]);
    } else {
        for (int i = 0; i < n; ++i)
            acc[i] = row[i];
    }
}
// Rows of bytes that 16 bits can sum: 257 x 255 = 65535.
constexpr int kRowsPerSum = 257;

// Resamples one row of B, G, R floats across, into 3 floats per target pixel. Both rows are
// followed by one spare float: each pixel is read and written as four floats.
void resampleAcross(const float* in, const Taps& taps, float* out) {
    const int n = int(taps.first.size());
    for (int x = 0; x < n; ++x) {
        const float* s = in + 3 * std::size_t(taps.first[x]);
        const float* w = taps.weights.data() + taps.offset[x];
        Pixel4 sum = load4(s) * w[0];
        for (int k = 1; k < taps.count[x]; ++k)
            sum += load4(s + 3 * k) * w[k];
        std::memcpy(out + 3 * std::size_t(x), &sum, sizeof sum);
    }
}

// The source's rows as B, G, R bytes: true-colour rows as they are; 8-bit rows through a table
// made once, each pixel one 4-byte store whose last byte the next pixel overwrites (the row's
// last pixel exactly, so nothing spills).
class BgrRows {
public:
    explicit BgrRows(const QImage& source) : source_(source) {
        if (source.format() != QImage::Format_Indexed8) return;
        const QList<QRgb> table = source.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < table.size() ? table[i] : 0;
            const uchar bgr[4] = {uchar(qBlue(c)), uchar(qGreen(c)), uchar(qRed(c)), 0};
            std::memcpy(&wide_[i], bgr, 4);
        }
    }
    // Row y, in spare (3 x width bytes) unless the picture holds it as it is.
    const uchar* row(int y, uchar* spare) const {
        switch (source_.format()) {
        case QImage::Format_BGR888:
            return source_.constScanLine(y);
        case QImage::Format_Indexed8: {
            const uchar* in = source_.constScanLine(y);
            const int w = source_.width();
            for (int x = 0; x < w - 1; ++x)
                std::memcpy(spare + 3 * x, &wide_[in[x]], 4);
            std::memcpy(spare + 3 * (w - 1), &wide_[in[w - 1]], 3);
            return spare;
        }
        default:
            rowToBgr(source_, y, 0, source_.width(), spare);
            return spare;
        }
    }

private:
    const QImage& source_;
    std::uint32_t wide_[256] = {};
};

// Either axis can be resampled first; both orders do the same number of multiplications, but
// the pass across has a few taps per pixel, gathered, while the pass down is one long run of
// multiply-adds over a whole row, which the vectoriser makes several times faster. So the pass
// across runs on the smaller number of rows: after the pass down when the height shrinks (the
// view of a big photo), before it when the height grows, each source row then once, kept in a
// ring while the target rows that need it are made. Shrinking down, the rows a target row
// covers whole share one weight: they are summed as integers and weighed once.
QImage resample(const char* routine, const QImage& source, int width, int height) {
    QImage target = newPicture(routine, width, height, QImage::Format_BGR888);
    if (target.isNull()) return target;
    const Taps across = tapsFor(source.width(), width);
    const Taps down = tapsFor(source.height(), height);
    const bool trueColour = source.format() == QImage::Format_BGR888;
    const bool downFirst = height < source.height();
    const BgrRows sourceRows(source);
    uchar* out = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const int n = 3 * width;
    const int sourceN = 3 * source.width();
    std::atomic<bool> outOfMemory = false;
    const std::int64_t workPerRow =
        downFirst ? std::int64_t(sourceN) * down.widest + std::int64_t(n) * across.widest
                  : std::int64_t(n) * 4 * down.widest;
    forRowBands(height, workPerRow, [&](int y0, int y1) {
        const int ringSize = downFirst ? 0 : down.widest + 1;
        std::vector<float> rows, sum, across1, sourceRow; // rows of floats end in a spare one
        std::vector<std::uint16_t> whole;
        std::vector<uchar> expanded;
        std::vector<int> rowOf(ringSize, -1);
        try {
            rows.resize(std::size_t(ringSize) * (n + 1));
            sum.resize(std::size_t(downFirst ? sourceN : n) + 1);
            if (downFirst) across1.resize(std::size_t(n) + 1);
            if (downFirst) whole.resize(std::size_t(sourceN));
            if (!downFirst) sourceRow.resize(std::size_t(sourceN) + 1);
            if (!trueColour) expanded.resize(std::size_t(sourceN));
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            return;
        }
        for (int y = y0; y < y1; ++y) {
            const float* w = down.weights.data() + down.offset[y];
            uchar* o = out + y * stride;
            if (downFirst) {
                const int first = down.first[y], count = down.count[y];
                for (int k = 0; k < count;) {
                    int end = k + 1;
                    while (end < count && end - k < kRowsPerSum && w[end] == w[k])
                        ++end;
                    if (end - k == 1) {
                        weighRow(sum.data(), sourceRows.row(first + k, expanded.data()), w[k],
                                 sourceN, k > 0);
                    } else {
                        for (int j = k; j < end; ++j)
                            addRow(whole.data(), sourceRows.row(first + j, expanded.data()),
                                   sourceN, j > k);
                        weighRow(sum.data(), whole.data(), w[k], sourceN, k > 0);
                    }
                    k = end;
                }
                resampleAcross(sum.data(), across, across1.data());
                toBytes(across1.data(), o, n);
                continue;
            }
            for (int k = 0; k < down.count[y]; ++k) {
                const int sy = down.first[y] + k;
                float* row = rows.data() + std::size_t(sy % ringSize) * (n + 1);
                if (rowOf[sy % ringSize] != sy) {
                    toFloats(sourceRows.row(sy, expanded.data()), sourceRow.data(), sourceN);
                    resampleAcross(sourceRow.data(), across, row);
                    rowOf[sy % ringSize] = sy;
                }
                weighRow(sum.data(), row, w[k], n, k > 0);
            }
            toBytes(sum.data(), o, n);
        }
    });
    if (outOfMemory) {
        reportFailure(routine, {}, QStringLiteral("out of memory"));
        return {};
    }
    return target;
}

// The scaled picture as indices into the source's palette, or a null image when one of its
// pixels is not a palette colour.
QImage backToPalette(const QImage& scaled, const QImage& source) {
    const QList<QRgb> table = source.colorTable();
    std::vector<std::pair<QRgb, uchar>> lookup; // sorted by colour, first index of a colour wins
    for (int i = table.size() - 1; i >= 0; --i)
        lookup.emplace_back(table[i] & 0xffffff, uchar(i));
    std::stable_sort(lookup.begin(), lookup.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QImage indexed = allocatePixels(scaled.width(), scaled.height(), QImage::Format_Indexed8);
    if (indexed.isNull()) return {};
    for (int y = 0; y < scaled.height(); ++y) {
        const uchar* s = scaled.constScanLine(y);
        uchar* o = indexed.scanLine(y);
        for (int x = 0; x < scaled.width(); ++x) {
            const QRgb c = QRgb(s[3 * x + 2]) << 16 | QRgb(s[3 * x + 1]) << 8 | s[3 * x];
            const auto it = std::lower_bound(lookup.begin(), lookup.end(), c,
                                             [](const auto& e, QRgb v) { return e.first < v; });
            if (it == lookup.end() || it->first != c) return {};
            o[x] = it->second;
        }
    }
    indexed.setColorTable(table);
    if (source.format() == QImage::Format_Mono)
        return indexed.convertToFormat(QImage::Format_Mono, table);
    return indexed;
}

} // namespace

DibHandle ZoomDIB(DibHandle dib, int percentX, int percentY) {
    const QImage source = pictureOf(dib, "ZoomDIB");
    if (source.isNull()) return 0;
    if (percentX < 1 || percentY < 1) {
        reportFailure("ZoomDIB", {},
                      QStringLiteral("percentage %1 x %2 below 1").arg(percentX).arg(percentY));
        return 0;
    }
    const std::int64_t w = scaledLength(source.width(), percentX);
    const std::int64_t h = scaledLength(source.height(), percentY);
    QImage scaled = resample("ZoomDIB", source, int(w), int(h));
    if (scaled.isNull()) return 0;
    if (isPalettePicture(source)) {
        QImage kept = backToPalette(scaled, source);
        if (!kept.isNull()) return keepResult("ZoomDIB", std::move(kept));
    }
    return keepResult("ZoomDIB", std::move(scaled));
}

QImage ScaledPicture(const QImage& picture, int width, int height) {
    if (picture.isNull() || width < 1 || height < 1) return {};
    return resample("ScaledPicture", toPixelStore(picture), width, height);
}

} // namespace imaging
