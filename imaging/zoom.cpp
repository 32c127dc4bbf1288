// ZoomDIB: scaling by a percentage across and down. The new size is round(width x px / 100) by
// round(height x py / 100), at least 1 x 1. Along each axis on its own, shrinking averages the
// area each new pixel covers (a box filter of exact coverage) and enlarging interpolates
// linearly between the two nearest pixel centres; 100 % copies. The work is separable: each
// source row is resampled across once into a float row, and rows are then combined down.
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

// Resamples one BGR row of the source across, into 3 floats per target pixel.
void resampleAcross(const uchar* in, const Taps& taps, float* out) {
    const int n = int(taps.first.size());
    for (int x = 0; x < n; ++x) {
        const uchar* s = in + 3 * std::size_t(taps.first[x]);
        const float* w = taps.weights.data() + taps.offset[x];
        float b = 0, g = 0, r = 0;
        for (int k = 0; k < taps.count[x]; ++k) {
            b += w[k] * s[3 * k];
            g += w[k] * s[3 * k + 1];
            r += w[k] * s[3 * k + 2];
        }
        out[3 * x] = b;
        out[3 * x + 1] = g;
        out[3 * x + 2] = r;
    }
}

QImage resample(const char* routine, const QImage& source, int width, int height) {
    QImage target = newPicture(routine, width, height, QImage::Format_BGR888);
    if (target.isNull()) return target;
    const Taps across = tapsFor(source.width(), width);
    const Taps down = tapsFor(source.height(), height);
    const bool trueColour = source.format() == QImage::Format_BGR888;
    uchar* out = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const int n = 3 * width;
    std::atomic<bool> outOfMemory = false;
    forRowBands(height, std::int64_t(n) * 4 * down.widest, [&](int y0, int y1) {
        // Rows resampled across, kept by source row: rows meet in source order within a band.
        const int ringSize = down.widest + 1;
        std::vector<float> rows, sum;
        std::vector<uchar> expanded;
        std::vector<int> rowOf(ringSize, -1);
        try {
            rows.resize(std::size_t(ringSize) * n);
            sum.resize(n);
            if (!trueColour) expanded.resize(3 * std::size_t(source.width()));
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            return;
        }
        auto acrossRow = [&](int sy) -> const float* {
            float* row = rows.data() + std::size_t(sy % ringSize) * n;
            if (rowOf[sy % ringSize] != sy) {
                const uchar* in = source.constScanLine(sy);
                if (!trueColour) {
                    rowToBgr(source, sy, 0, source.width(), expanded.data());
                    in = expanded.data();
                }
                resampleAcross(in, across, row);
                rowOf[sy % ringSize] = sy;
            }
            return row;
        };
        for (int y = y0; y < y1; ++y) {
            const float* w = down.weights.data() + down.offset[y];
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (int k = 0; k < down.count[y]; ++k) {
                const float* row = acrossRow(down.first[y] + k);
                const float wk = w[k];
                for (int i = 0; i < n; ++i)
                    sum[i] += wk * row[i];
            }
            uchar* o = out + y * stride;
            for (int i = 0; i < n; ++i)
                o[i] = uchar(std::clamp(sum[i] + 0.5f, 0.0f, 255.0f));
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
