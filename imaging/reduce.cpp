// ReduceDIB: at most n colours, chosen by libimagequant and laid down with Floyd-Steinberg
// dithering. A picture that already has at most n colours keeps them exactly, without dithering.
//
// Speed: libimagequant builds its palette from a histogram. Choosing the palette from a sample of
// whole rows spread over the picture (a quarter of a million pixels) gives as good a palette on
// photographs at a fraction of the time. The pixels are then laid down by our own Floyd-Steinberg pass
// (serpentine, full error, 7 3 5 1 / 16), with the nearest palette entry of each colour taken from
// a lazily filled 64 x 64 x 64 cache, in one band of rows per core; libimagequant's own dithered
// remapping runs on one core and took most of the time (see docs/reduce.md).
#include "reduce.h"

#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "pixel_store.h"
#include "routine_support.h"

#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace imaging {

ReduceTuning reduceTuning() {
    return {.speed = 4, .sampleTarget = 250'000, .dithering = 1.0f, .ownRemap = true};
}

namespace {

constexpr QRgb kNoColour = 0xffffffffu; // never a colour here: colours are stored opaque-less

// The distinct colours of a picture in order of first appearance, or nothing when there are more
// than limit. A small open-addressing set: limit is at most 256.
class ColourSet {
public:
    explicit ColourSet(int limit) : limit_(limit) { slots_.fill(kNoColour); }
    // False once more than limit colours have been seen.
    bool add(QRgb c) {
        std::size_t i = (c * 2654435761u) >> 23; // 9 bits: 512 slots
        while (slots_[i] != kNoColour) {
            if (slots_[i] == c) return true;
            i = (i + 1) & 511;
        }
        if (int(colours_.size()) == limit_) return false;
        slots_[i] = c;
        colours_.push_back(c);
        return true;
    }
    int indexOf(QRgb c) const {
        return int(std::find(colours_.begin(), colours_.end(), c) - colours_.begin());
    }
    const std::vector<QRgb>& colours() const { return colours_; }

private:
    int limit_;
    std::array<QRgb, 512> slots_;
    std::vector<QRgb> colours_;
};

inline QRgb bgrAt(const uchar* p) {
    return QRgb(p[2]) << 16 | QRgb(p[1]) << 8 | p[0];
}

// The picture itself in Indexed8 (or Mono for 2 colours) when it has at most limit colours.
std::optional<QImage> exactColours(const QImage& picture, int limit, const char* routine) {
    const int w = picture.width(), h = picture.height();
    ColourSet set(limit);
    std::vector<int> entryIndex; // palette pictures: new index of each palette entry
    if (isPalettePicture(picture)) {
        std::array<bool, 256> used{};
        for (int y = 0; y < h; ++y) {
            const uchar* s = picture.constScanLine(y);
            for (int x = 0; x < w; ++x)
                used[picture.format() == QImage::Format_Mono ? (s[x >> 3] >> (7 - (x & 7))) & 1
                                                             : s[x]] = true;
        }
        const QList<QRgb> table = picture.colorTable();
        entryIndex.assign(256, 0);
        for (int i = 0; i < table.size(); ++i) {
            if (!used[i]) continue;
            if (!set.add(table[i] & 0xffffff)) return std::nullopt;
            entryIndex[i] = set.indexOf(table[i] & 0xffffff);
        }
    } else {
        for (int y = 0; y < h; ++y) {
            const uchar* s = picture.constScanLine(y);
            QRgb last = kNoColour;
            for (int x = 0; x < w; ++x) {
                const QRgb c = bgrAt(s + 3 * x);
                if (c != last && !set.add(c)) return std::nullopt;
                last = c;
            }
        }
    }
    QList<QRgb> table;
    for (QRgb c : set.colours())
        table.push_back(c | 0xff000000u);
    QImage out = newPicture(routine, w, h, QImage::Format_Indexed8);
    if (out.isNull()) return QImage();
    for (int y = 0; y < h; ++y) {
        const uchar* s = picture.constScanLine(y);
        uchar* o = out.scanLine(y);
        if (picture.format() == QImage::Format_BGR888) {
            QRgb last = kNoColour;
            int index = 0;
            for (int x = 0; x < w; ++x) {
                const QRgb c = bgrAt(s + 3 * x);
                if (c != last) index = set.indexOf(c), last = c;
                o[x] = uchar(index);
            }
        } else if (picture.format() == QImage::Format_Mono) {
            for (int x = 0; x < w; ++x)
                o[x] = uchar(entryIndex[(s[x >> 3] >> (7 - (x & 7))) & 1]);
        } else {
            for (int x = 0; x < w; ++x)
                o[x] = uchar(entryIndex[s[x]]);
        }
    }
    out.setColorTable(table);
    return out;
}

// Row source for libimagequant: BGR, or palette entries, to RGBA. Called from its threads.
struct RowSource {
    const QImage* picture;
    int firstRow = 0, rowStep = 1; // the rows of a sample
    std::array<liq_color, 256> entries{};
};

void rgbaRow(liq_color rowOut[], int row, int width, void* user) {
    const RowSource& source = *static_cast<const RowSource*>(user);
    const QImage& p = *source.picture;
    const uchar* s = p.constScanLine(source.firstRow + row * source.rowStep);
    switch (p.format()) {
    case QImage::Format_BGR888:
        for (int x = 0; x < width; ++x)
            rowOut[x] = {s[3 * x + 2], s[3 * x + 1], s[3 * x], 255};
        break;
    case QImage::Format_Indexed8:
        for (int x = 0; x < width; ++x)
            rowOut[x] = source.entries[s[x]];
        break;
    default:
        for (int x = 0; x < width; ++x)
            rowOut[x] = source.entries[(s[x >> 3] >> (7 - (x & 7))) & 1];
    }
}

RowSource rowSourceOf(const QImage& picture) {
    RowSource source{&picture};
    const QList<QRgb> table = picture.colorTable();
    for (int i = 0; i < std::min<int>(256, table.size()); ++i)
        source.entries[i] = {uchar(qRed(table[i])), uchar(qGreen(table[i])), uchar(qBlue(table[i])),
                             255};
    return source;
}

template <typename T, void (*Free)(T*)> struct Owned {
    T* p = nullptr;
    ~Owned() {
        if (p) Free(p);
    }
};

QString liqReason(liq_error e) {
    switch (e) {
    case LIQ_OUT_OF_MEMORY:
        return QStringLiteral("out of memory");
    case LIQ_QUALITY_TOO_LOW:
        return QStringLiteral("quality too low");
    default:
        return QStringLiteral("libimagequant error %1").arg(int(e));
    }
}

// Nearest palette entry of a colour, through a cache of 64 levels per channel: the entry nearest
// to the centre of the colour's cell, found on first use.
class NearestEntry {
public:
    explicit NearestEntry(const std::vector<std::array<int, 3>>& palette)
        : palette_(palette), cache_(std::size_t(1) << 18, kUnknown) {}
    int operator()(int r, int g, int b) {
        const std::size_t cell =
            std::size_t(r >> 2) << 12 | std::size_t(g >> 2) << 6 | std::size_t(b >> 2);
        std::uint16_t& e = cache_[cell];
        if (e == kUnknown) e = std::uint16_t(search((r & ~3) + 2, (g & ~3) + 2, (b & ~3) + 2));
        return e;
    }

private:
    static constexpr std::uint16_t kUnknown = 0xffff;
    int search(int r, int g, int b) const {
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i < int(palette_.size()); ++i) {
            const int dr = palette_[i][0] - r, dg = palette_[i][1] - g, db = palette_[i][2] - b;
            // Weighted roughly as the eye weighs the channels.
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) bestDistance = d, best = i;
        }
        return best;
    }
    const std::vector<std::array<int, 3>>& palette_;
    std::vector<std::uint16_t> cache_;
};

// Floyd-Steinberg onto the palette, serpentine, one band of rows per core (each band starts with
// no error carried in). level 0..1 scales the error passed on.
void ditherToPalette(const QImage& picture, const std::vector<std::array<int, 3>>& palette,
                     float level, QImage& out) {
    const int w = picture.width();
    RowSource source = rowSourceOf(picture);
    const int scale = int(level * 256 + 0.5f); // share of the error passed on, in 256ths
    uchar* bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    forRowBands(picture.height(), std::int64_t(w) * 40, [&](int y0, int y1) {
        NearestEntry nearest(palette);
        std::vector<liq_color> rgba(w);
        // Errors (times 16) carried into this row and the next, a guard pixel at each end.
        std::vector<int> here(3 * (std::size_t(w) + 2), 0), next(3 * (std::size_t(w) + 2), 0);
        for (int y = y0; y < y1; ++y) {
            rgbaRow(rgba.data(), y, w, &source);
            uchar* o = bits + y * stride;
            const int dir = (y - y0) % 2 == 0 ? 1 : -1;
            std::fill(next.begin(), next.end(), 0);
            for (int i = 0; i < w; ++i) {
                const int x = dir > 0 ? i : w - 1 - i;
                const int* e = &here[3 * (x + 1)];
                // error / 16, scaled by level, rounded (arithmetic shift: floor of half-up)
                const int r = std::clamp(rgba[x].r + ((e[0] * scale + 2048) >> 12), 0, 255);
                const int g = std::clamp(rgba[x].g + ((e[1] * scale + 2048) >> 12), 0, 255);
                const int b = std::clamp(rgba[x].b + ((e[2] * scale + 2048) >> 12), 0, 255);
                const int index = nearest(r, g, b);
                o[x] = uchar(index);
                const int err[3] = {r - palette[index][0], g - palette[index][1],
                                    b - palette[index][2]};
                int* ahead = &here[3 * (x + 1 + dir)];
                int* below = &next[3 * (x + 1)];
                for (int c = 0; c < 3; ++c) {
                    ahead[c] += 7 * err[c];
                    below[-3 * dir + c] += 3 * err[c];
                    below[c] += 5 * err[c];
                    below[3 * dir + c] += err[c];
                }
            }
            std::swap(here, next);
        }
    });
}

QImage quantize(const QImage& picture, int colourCount, const ReduceTuning& tuning,
                const char* routine) {
    const int w = picture.width(), h = picture.height();
    QImage out = newPicture(routine, w, h, QImage::Format_Indexed8);
    if (out.isNull()) return out;
    auto fail = [routine](const QString& why) {
        reportFailure(routine, {}, why);
        return QImage();
    };
    Owned<liq_attr, liq_attr_destroy> attr{liq_attr_create()};
    if (!attr.p) return fail(QStringLiteral("out of memory"));
    liq_set_max_colors(attr.p, colourCount);
    liq_set_speed(attr.p, tuning.speed);

    RowSource whole = rowSourceOf(picture);
    RowSource sample = whole;
    int sampleRows = h;
    if (tuning.sampleTarget > 0 && std::int64_t(w) * h > tuning.sampleTarget) {
        sample.rowStep = int(std::max<std::int64_t>(1, std::int64_t(w) * h / tuning.sampleTarget));
        sample.firstRow = sample.rowStep / 2;
        sampleRows = (h - sample.firstRow + sample.rowStep - 1) / sample.rowStep;
    }
    Owned<liq_image, liq_image_destroy> image{
        liq_image_create_custom(attr.p, rgbaRow, &whole, w, h, 0)};
    Owned<liq_image, liq_image_destroy> sampleImage{
        liq_image_create_custom(attr.p, rgbaRow, &sample, w, sampleRows, 0)};
    Owned<liq_histogram, liq_histogram_destroy> histogram{liq_histogram_create(attr.p)};
    if (!image.p || !sampleImage.p || !histogram.p) return fail(QStringLiteral("out of memory"));
    if (liq_error e = liq_histogram_add_image(histogram.p, attr.p, sampleImage.p))
        return fail(liqReason(e));
    liq_result* raw = nullptr;
    if (liq_error e = liq_histogram_quantize(histogram.p, attr.p, &raw)) return fail(liqReason(e));
    Owned<liq_result, liq_result_destroy> result{raw};
    liq_set_dithering_level(result.p, tuning.dithering);
    if (tuning.ownRemap) {
        const liq_palette* chosen = liq_get_palette(result.p);
        std::vector<std::array<int, 3>> entries;
        for (unsigned i = 0; i < chosen->count; ++i)
            entries.push_back({chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b});
        ditherToPalette(picture, entries, tuning.dithering, out);
    } else {
        std::vector<unsigned char*> rows(h);
        for (int y = 0; y < h; ++y)
            rows[y] = out.scanLine(y);
        if (liq_error e = liq_write_remapped_image_rows(result.p, image.p, rows.data()))
            return fail(liqReason(e));
    }
    const liq_palette* palette = liq_get_palette(result.p);
    QList<QRgb> table;
    for (unsigned i = 0; i < palette->count; ++i)
        table.push_back(qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b));
    out.setColorTable(table);
    return out;
}

} // namespace

QImage reducePicture(const QImage& picture, int colourCount, const ReduceTuning& tuning,
                     const char* routine) {
    if (colourCount < 2 || colourCount > 256) {
        reportFailure(routine, {},
                      QStringLiteral("colour count %1 outside 2..256").arg(colourCount));
        return {};
    }
    std::optional<QImage> exact = exactColours(picture, colourCount, routine);
    QImage out = exact ? *exact : quantize(picture, colourCount, tuning, routine);
    if (out.isNull() || colourCount > 2) return out;
    // Two colours: one bit per pixel. A single colour still takes a two-entry table.
    QList<QRgb> table = out.colorTable();
    while (table.size() < 2)
        table.push_back(table.isEmpty() ? qRgb(0, 0, 0) : table.front());
    QImage mono = newPicture(routine, out.width(), out.height(), QImage::Format_Mono);
    if (mono.isNull()) return mono;
    mono.setColorTable(table);
    for (int y = 0; y < out.height(); ++y) {
        const uchar* s = out.constScanLine(y);
        uchar* o = mono.scanLine(y);
        std::fill(o, o + mono.bytesPerLine(), uchar(0));
        for (int x = 0; x < out.width(); ++x)
            if (s[x]) o[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return mono;
}

DibHandle ReduceDIB(DibHandle dib, int colourCount, int flag) {
    // Every caller passes -1 as flag; it selects nothing here.
    Q_UNUSED(flag);
    const QImage source = pictureOf(dib, "ReduceDIB");
    if (source.isNull()) return 0;
    QImage reduced = reducePicture(source, colourCount, reduceTuning());
    if (reduced.isNull()) return 0;
    return registerPicture(std::move(reduced));
}

} // namespace imaging
