#include "wave_deformation.h"

#include "imaging/picture_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace operations {

namespace {

// π as the deformation has always taken it.
constexpr double pi = 3.14159;

// Rounds to the nearest whole number, a half to the even neighbour.
int nearest(double value) {
    return int(std::nearbyint(value));
}

// One line's pieces while the block copies of a pass are laid on it, each over what was there.
class LinePainter {
public:
    explicit LinePainter(int length) : length(length) {
        if (length > 0) pieces.push_back({0, length, LinePiece::Picture, 0});
    }

    void paint(int from, int to, LinePiece::Kind kind, int shift) {
        from = std::max(from, 0);
        to = std::min(to, length);
        if (from >= to) return;
        std::vector<LinePiece> out;
        out.reserve(pieces.size() + 2);
        auto add = [&out](LinePiece piece) {
            if (piece.from >= piece.to) return;
            if (!out.empty() && out.back().kind == piece.kind && out.back().shift == piece.shift &&
                out.back().to == piece.from) {
                out.back().to = piece.to;
                return;
            }
            out.push_back(piece);
        };
        for (const LinePiece& p : pieces)
            if (p.from < from) add({p.from, std::min(p.to, from), p.kind, p.shift});
        add({from, to, kind, kind == LinePiece::Shifted ? shift : 0});
        for (const LinePiece& p : pieces)
            if (p.to > to) add({std::max(p.from, to), p.to, p.kind, p.shift});
        pieces.swap(out);
    }

    std::vector<LinePiece> pieces;

private:
    int length;
};

// One pass over `lines` lines of `length` pixels, `waves` bands, amplitude `amplitude`, the wave
// a sine or a cosine. The phase of a line is the one computed after the line before it, its
// quotient of the line's index in the band by the picture's extent taken in single precision.
std::vector<LinePainter> passLines(int lines, int length, double waves, double amplitude,
                                   bool sine) {
    std::vector<LinePainter> painted(std::size_t(lines), LinePainter{length});
    const int bands = int(waves);
    const int perBand = nearest(double(lines) / waves);
    const double turn = 2 * pi * waves;
    double phase = 0;
    for (int i = 0; i < bands; ++i) {
        const int bandStart = nearest(double(i) * double(lines) / waves);
        for (int j = 0; j <= perBand; ++j) {
            const double f = sine ? std::sin(phase) : std::cos(phase);
            const int line = j + bandStart;
            if (line < lines) {
                const double offset = f * amplitude;
                const int shift = nearest(offset);
                LinePainter& p = painted[std::size_t(line)];
                p.paint(shift, shift + length, LinePiece::Shifted, shift);
                const int after = nearest(offset + length);
                p.paint(after, after + length, LinePiece::Black, 0);
                const int before = nearest(offset - length);
                p.paint(before, before + length, LinePiece::Black, 0);
            }
            phase = double(float(j) / float(lines)) * turn;
        }
    }
    return painted;
}

// The piece of a line that holds position `at`.
const LinePiece& pieceAt(WavePlan::Pieces pieces, int at) {
    const LinePiece* p = pieces.begin;
    while (p + 1 < pieces.end && p->to <= at)
        ++p;
    return *p;
}

QImage trueColour(const QImage& source) {
    return source.format() == QImage::Format_BGR888 ? source
                                                    : source.convertToFormat(QImage::Format_BGR888);
}

// Copies n bytes (a whole number of pixels, at least one) between two pictures. Stretches of up
// to 256 bytes, millions of them in one rendering and often a pixel or two, are copied without
// a call.
inline void copyBytes(uchar* to, const uchar* from, std::size_t n) {
    if (n > 256) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        struct Chunk {
            unsigned char bytes[16];
        };
        for (std::size_t at = 0; at + 16 < n; at += 16)
            std::memcpy(to + at, from + at, sizeof(Chunk));
        std::memcpy(to + n - 16, from + n - 16, sizeof(Chunk));
    } else if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else {
        std::uint16_t head;
        std::memcpy(&head, from, 2);
        std::memcpy(to, &head, 2);
        to[2] = from[2];
    }
}

// Writes n pixels to `out`, pixel i the 3 bytes at in + offsets[i]. Each pixel is read as 4
// bytes, so the byte after each must be readable; exactly the n pixels are written.
inline void gatherPixels(uchar* out, const uchar* in, const std::ptrdiff_t* offsets, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t a, b, c, d;
        std::memcpy(&a, in + offsets[i], 4);
        std::memcpy(&b, in + offsets[i + 1], 4);
        std::memcpy(&c, in + offsets[i + 2], 4);
        std::memcpy(&d, in + offsets[i + 3], 4);
        const std::uint32_t w0 = (a & 0xFFFFFF) | b << 24;
        const std::uint32_t w1 = (b >> 8 & 0xFFFF) | c << 16;
        const std::uint32_t w2 = (c >> 16 & 0xFF) | d << 8;
        std::memcpy(out + 3 * i, &w0, 4);
        std::memcpy(out + 3 * i + 4, &w1, 4);
        std::memcpy(out + 3 * i + 8, &w2, 4);
    }
    for (; i < n; ++i) {
        const uchar* p = in + offsets[i];
        out[3 * i] = p[0];
        out[3 * i + 1] = p[1];
        out[3 * i + 2] = p[2];
    }
}

// The result's picture: kept when it already has its size and format and is not shared, else
// made anew in the image library's memory for big pictures.
bool ownResult(QImage& image, QSize size) {
    if (image.size() == size && image.format() == QImage::Format_BGR888 && image.isDetached())
        return true;
    image = QImage(); // a shared picture's memory stays with its other holder
    image = imaging::allocatePixels(size.width(), size.height(), QImage::Format_BGR888);
    return !image.isNull();
}

// How the column pass makes the result's rows from the ring of the row pass's rows.
//
// Most runs of columns are regular: black above their shift, their shifted pixels, black below,
// exactly as a gather of ring rows with black rows above and below the picture gives them. Each
// column then takes row y - shift of the ring for row y of the result. A run of at least
// `stretchFrom` columns is copied as one stretch; shorter neighbouring runs make a segment taken
// pixel by pixel through a table of their offsets. The few other runs (a line that no band
// writes, a shift rounded apart from its black) are written over afterwards row by row from
// their pieces.
struct ColumnLayout {
    static constexpr int stretchFrom = 8;
    // A chunk holds about this many columns taken pixel by pixel, so that the lines of the ring
    // they read over a band of rows stay in the first-level cache.
    static constexpr int chunkColumns = 256;

    struct Segment {
        int from = 0; // columns [from, to)
        int to = 0;
        int shift = 0;       // of a stretch
        bool gather = false; // pixel by pixel
    };
    // The 64-byte lines of a ring row that a chunk reads, each with the least and greatest shift
    // of the pixels read from it.
    struct Chunk {
        std::size_t firstSegment = 0;
        std::size_t endSegment = 0;
        std::ptrdiff_t firstLine = 0;
        std::vector<int> lowest;
        std::vector<int> highest;
        int widestSpan = 0; // the most rows any of its lines spans over its shifts
    };

    int leastShift = 0; // of every shifted piece, 0 included
    int greatestShift = 0;
    std::vector<int> shiftOf;               // per column
    std::vector<std::size_t> irregularRuns; // indices in the plan's runs
    std::vector<Segment> segments;
    std::vector<Chunk> chunks;

    explicit ColumnLayout(const WavePlan& plan);
};

ColumnLayout::ColumnLayout(const WavePlan& plan) : shiftOf(std::size_t(plan.width())) {
    const int height = plan.height();
    const std::vector<WavePlan::Run>& runs = plan.columnRuns();
    std::vector<int> runShift(runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const WavePlan::Pieces pieces = plan.pieces(runs[k]);
        const LinePiece* longest = nullptr;
        for (const LinePiece* p = pieces.begin; p != pieces.end; ++p)
            if (p->kind == LinePiece::Shifted) {
                leastShift = std::min(leastShift, p->shift);
                greatestShift = std::max(greatestShift, p->shift);
                if (longest == nullptr || p->to - p->from > longest->to - longest->from)
                    longest = p;
            }
        const int shift = longest != nullptr ? longest->shift : 0;
        runShift[k] = shift;
        std::fill(shiftOf.begin() + runs[k].from, shiftOf.begin() + runs[k].to, shift);

        LinePiece regular[3];
        int count = 0;
        const int top = std::clamp(shift, 0, height);
        const int bottom = std::clamp(height + shift, 0, height);
        if (top > 0) regular[count++] = {0, top, LinePiece::Black, 0};
        if (bottom > top) regular[count++] = {top, bottom, LinePiece::Shifted, shift};
        if (bottom < height) regular[count++] = {bottom, height, LinePiece::Black, 0};
        if (!std::equal(pieces.begin, pieces.end, regular, regular + count))
            irregularRuns.push_back(k);
    }

    // Segments in chunks of chunkColumns columns taken pixel by pixel (the last chunk fewer).
    std::size_t chunkFirst = 0; // the open chunk's first segment
    int gathered = 0;           // its columns taken pixel by pixel
    auto closeChunk = [&] {
        if (segments.size() > chunkFirst) {
            chunks.emplace_back();
            chunks.back().firstSegment = chunkFirst;
            chunks.back().endSegment = segments.size();
        }
        chunkFirst = segments.size();
        gathered = 0;
    };
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const WavePlan::Run& run = runs[k];
        if (run.to - run.from >= stretchFrom) {
            segments.push_back({run.from, run.to, runShift[k], false});
            continue;
        }
        for (int from = run.from; from < run.to;) {
            const int to = std::min(run.to, from + (chunkColumns - gathered));
            if (segments.size() > chunkFirst && segments.back().gather &&
                segments.back().to == from)
                segments.back().to = to;
            else
                segments.push_back({from, to, 0, true});
            gathered += to - from;
            from = to;
            if (gathered == chunkColumns) closeChunk();
        }
    }
    closeChunk();

    for (Chunk& chunk : chunks) {
        const int from = segments[chunk.firstSegment].from;
        const int to = segments[chunk.endSegment - 1].to;
        chunk.firstLine = 3 * std::ptrdiff_t(from) / 64;
        const std::ptrdiff_t lines = 3 * std::ptrdiff_t(to) / 64 - chunk.firstLine + 1;
        chunk.lowest.assign(std::size_t(lines), greatestShift);
        chunk.highest.assign(std::size_t(lines), leastShift);
        for (int x = from; x < to; ++x) // the 4 bytes a pixel is read as
            for (std::ptrdiff_t line = 3 * std::ptrdiff_t(x) / 64;
                 line <= (3 * std::ptrdiff_t(x) + 3) / 64 && line - chunk.firstLine < lines;
                 ++line) {
                const std::size_t i = std::size_t(line - chunk.firstLine);
                chunk.lowest[i] = std::min(chunk.lowest[i], shiftOf[std::size_t(x)]);
                chunk.highest[i] = std::max(chunk.highest[i], shiftOf[std::size_t(x)]);
            }
        for (std::size_t i = 0; i < chunk.lowest.size(); ++i) {
            if (chunk.lowest[i] > chunk.highest[i]) chunk.lowest[i] = chunk.highest[i] = 0;
            chunk.widestSpan = std::max(chunk.widestSpan, chunk.highest[i] - chunk.lowest[i] + 1);
        }
    }
}

} // namespace

WavePlan::WavePlan(int width, int height, const WaveSettings& settings)
    : planWidth(std::max(width, 0)), planHeight(std::max(height, 0)) {
    if (planWidth == 0 || planHeight == 0) {
        planWidth = planHeight = 0;
        return;
    }
    const std::vector<LinePainter> rows = passLines(planHeight, planWidth, settings.rowWaves,
                                                    settings.rowAmplitude, settings.rowSine);
    rowStart.reserve(std::size_t(planHeight) + 1);
    rowStart.push_back(0);
    for (const LinePainter& row : rows) {
        rowPieces.insert(rowPieces.end(), row.pieces.begin(), row.pieces.end());
        rowStart.push_back(int(rowPieces.size()));
    }

    const std::vector<LinePainter> columns =
        passLines(planWidth, planHeight, settings.columnWaves, settings.columnAmplitude,
                  !settings.columnCosine);
    runOfColumn.resize(std::size_t(planWidth));
    for (int x = 0; x < planWidth; ++x) {
        const std::vector<LinePiece>& pieces = columns[std::size_t(x)].pieces;
        const bool sameAsLeft =
            !runs.empty() &&
            std::equal(pieces.begin(), pieces.end(), columnPieces.begin() + runs.back().firstPiece,
                       columnPieces.begin() + runs.back().endPiece);
        if (sameAsLeft) {
            runs.back().to = x + 1;
        } else {
            const int first = int(columnPieces.size());
            columnPieces.insert(columnPieces.end(), pieces.begin(), pieces.end());
            runs.push_back({x, x + 1, first, int(columnPieces.size())});
        }
        runOfColumn[std::size_t(x)] = int(runs.size()) - 1;
    }
}

QImage DeformedPicture(const QImage& picture, const WavePlan& plan) {
    QImage dest;
    imaging::RowRing rows;
    if (!DeformInto(picture, plan, dest, rows)) return {};
    return dest;
}

bool DeformInto(const QImage& picture, const WavePlan& plan, QImage& dest, imaging::RowRing& rows) {
    // The result is made a band of rows at a time, whole rows, so that the picture is read and
    // the result written in the order of memory. For each band the row pass writes the rows the
    // band reads into the ring (rows above and below the picture are black), then the column
    // pass makes the band's rows chunk by chunk of columns. While a chunk is made, the first
    // rows the next chunk reads are asked of the memory into the second-level cache, and each
    // line the chunk reads a few rows later into the first.
    constexpr int bandRows = 16;
    constexpr int ahead = 2;
    const QSize size(plan.width(), plan.height());
    auto fail = [&] {
        dest = QImage();
        rows = imaging::RowRing();
        return false;
    };
    if (picture.isNull() || picture.size() != size) return fail();
    const QImage source = trueColour(picture);
    const int width = plan.width();
    const int height = plan.height();
    const ColumnLayout layout(plan);
    const int reach = -layout.leastShift;  // the rows below a result row that it reads
    const int back = layout.greatestShift; // and above it
    if (source.isNull() || !ownResult(dest, size) ||
        !rows.reserve(bandRows + back + reach + ahead + 1, 3 * qsizetype(width) + 4))
        return fail();
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* destBits = dest.bits();
    const qsizetype destStride = dest.bytesPerLine();
    const qsizetype stride = rows.stride();
    const int ringRows = rows.rows();
    const std::size_t rowBytes = 3 * std::size_t(width);

    // Row r of the picture (or of the black around it) in the ring.
    auto ringRow = [&](int r) { return rows.row((r % ringRows + ringRows) % ringRows); };
    // The ring seen from row y of the result: row y - shift lies at window(y) - shift x stride,
    // for every shift of the plan, in one block.
    auto window = [&](int y) { return ringRow(y - back) + qsizetype(back) * stride; };

    std::vector<std::ptrdiff_t> offsets(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        offsets[std::size_t(x)] = 3 * std::ptrdiff_t(x) - layout.shiftOf[std::size_t(x)] * stride;

    // The first rows of the band from y0 each line of a chunk reads, shared out over `steps`
    // steps; those of `step` are asked into the second-level cache.
    auto prefetchStart = [&](const ColumnLayout::Chunk& chunk, int y0, int step, int steps) {
        const uchar* base = window(y0) + 64 * chunk.firstLine;
        const int perStep = (chunk.widestSpan + ahead + steps - 1) / steps;
        for (std::size_t line = 0; line < chunk.lowest.size(); ++line)
            for (int k = step * perStep; k < (step + 1) * perStep; ++k) {
                const int shift = chunk.highest[line] - k;
                if (shift < chunk.lowest[line] - ahead) break;
                __builtin_prefetch(base - shift * stride + 64 * std::ptrdiff_t(line), 0, 2);
            }
    };

    for (int r = -back; r < 0; ++r)
        std::memset(ringRow(r), 0, rowBytes);
    int rowsDone = 0; // rows [-back, rowsDone) are in the ring
    for (int y0 = 0; y0 < height; y0 += bandRows) {
        const int y1 = std::min(height, y0 + bandRows);
        if (!layout.chunks.empty()) prefetchStart(layout.chunks.front(), y0, 0, 1);

        // The row pass, as far as the band reads.
        for (; rowsDone < y1 + reach; ++rowsDone) {
            const int r = rowsDone;
            uchar* out = ringRow(r);
            if (r >= height) {
                std::memset(out, 0, rowBytes);
                continue;
            }
            const uchar* in = sourceBits + r * sourceStride;
            const WavePlan::Pieces pieces = plan.row(r);
            for (const LinePiece* p = pieces.begin; p != pieces.end; ++p) {
                const std::size_t bytes = 3 * std::size_t(p->to - p->from);
                if (p->kind == LinePiece::Black)
                    std::memset(out + 3 * p->from, 0, bytes);
                else
                    copyBytes(out + 3 * p->from, in + 3 * std::ptrdiff_t(p->from - p->shift),
                              bytes);
            }
        }

        // The column pass, chunk by chunk.
        for (std::size_t c = 0; c < layout.chunks.size(); ++c) {
            const ColumnLayout::Chunk& chunk = layout.chunks[c];
            const ColumnLayout::Chunk* next =
                c + 1 < layout.chunks.size() ? &layout.chunks[c + 1] : nullptr;
            for (int y = y0; y < y1; ++y) {
                const uchar* base = window(y);
                uchar* out = destBits + y * destStride;
                if (next != nullptr) prefetchStart(*next, y0, y - y0, y1 - y0);
                if (y + ahead < y1) {
                    const uchar* below = base + 64 * chunk.firstLine + ahead * stride;
                    for (std::size_t line = 0; line < chunk.lowest.size(); ++line)
                        __builtin_prefetch(below - chunk.lowest[line] * stride +
                                           64 * std::ptrdiff_t(line));
                }
                for (std::size_t i = chunk.firstSegment; i < chunk.endSegment; ++i) {
                    const ColumnLayout::Segment& g = layout.segments[i];
                    if (g.gather)
                        gatherPixels(out + 3 * g.from, base, offsets.data() + g.from,
                                     g.to - g.from);
                    else
                        copyBytes(out + 3 * g.from, base - g.shift * stride + 3 * g.from,
                                  3 * std::size_t(g.to - g.from));
                }
            }
        }

        // The irregular runs over what the gather left there.
        for (int y = y0; y < y1 && !layout.irregularRuns.empty(); ++y) {
            const uchar* base = window(y);
            uchar* out = destBits + y * destStride;
            for (std::size_t k : layout.irregularRuns) {
                const WavePlan::Run& run = plan.columnRuns()[k];
                const LinePiece& p = pieceAt(plan.pieces(run), y);
                const std::size_t at = 3 * std::size_t(run.from);
                const std::size_t bytes = 3 * std::size_t(run.to - run.from);
                if (p.kind == LinePiece::Black)
                    std::memset(out + at, 0, bytes);
                else if (p.kind == LinePiece::Picture)
                    copyBytes(out + at, sourceBits + y * sourceStride + at, bytes);
                else
                    copyBytes(out + at, base - p.shift * stride + at, bytes);
            }
        }
    }
    return true;
}

QImage DeformedPreview(const QImage& picture, const WavePlan& plan, QSize size) {
    if (picture.isNull() || size.isEmpty() || picture.size() != QSize(plan.width(), plan.height()))
        return {};
    const QImage source = trueColour(picture);
    QImage preview(size, QImage::Format_BGR888);
    if (source.isNull() || preview.isNull()) return {};
    const int width = plan.width();
    const int height = plan.height();

    // The points each preview pixel takes, spread evenly over the part it stands for.
    auto points = [](int full, int shown) {
        const int perPixel = std::clamp((full + shown - 1) / shown, 1, 4);
        std::vector<int> at;
        at.reserve(std::size_t(shown * perPixel));
        for (int p = 0; p < shown; ++p)
            for (int k = 0; k < perPixel; ++k)
                at.push_back(
                    std::min(full - 1, int(std::floor((p + (k + 0.5) / perPixel) * full / shown))));
        return std::pair(perPixel, at);
    };
    const auto [perX, xs] = points(width, size.width());
    const auto [perY, ys] = points(height, size.height());
    const int count = perX * perY;

    // The column pass's pieces of each column the points take.
    std::vector<WavePlan::Pieces> columnsAt;
    columnsAt.reserve(xs.size());
    for (int x : xs)
        columnsAt.push_back(plan.column(x));
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();

    // The result's pixel at (x, y): the column pass's piece, then the row pass's.
    auto pixel = [&](std::size_t at, int y) -> const uchar* {
        static const uchar black[3] = {0, 0, 0};
        const int x = xs[at];
        const LinePiece& column = pieceAt(columnsAt[at], y);
        if (column.kind == LinePiece::Black) return black;
        if (column.kind == LinePiece::Picture) return sourceBits + y * sourceStride + 3 * x;
        const int r = y - column.shift;
        const LinePiece& row = pieceAt(plan.row(r), x);
        if (row.kind == LinePiece::Black) return black;
        return sourceBits + r * sourceStride + 3 * (x - row.shift);
    };

    // The points of a row of the preview are looked up a row ahead, their pixels asked of the
    // memory as they are found, and summed a row later: on a picture shifted by columns the
    // points lie on as many rows of it as there are points, and each would wait for the memory
    // on its own.
    const std::size_t perRow = std::size_t(perY) * xs.size();
    std::vector<const uchar*> found[2] = {std::vector<const uchar*>(perRow),
                                          std::vector<const uchar*>(perRow)};
    auto lookUp = [&](int py, std::vector<const uchar*>& at) {
        std::size_t i = 0;
        for (int ky = 0; ky < perY; ++ky) {
            const int y = ys[std::size_t(py * perY + ky)];
            for (std::size_t k = 0; k < xs.size(); ++k) {
                const uchar* p = pixel(k, y);
                __builtin_prefetch(p);
                at[i++] = p;
            }
        }
    };
    std::vector<int> sums(3 * std::size_t(size.width()));
    lookUp(0, found[0]);
    for (int py = 0; py < size.height(); ++py) {
        if (py + 1 < size.height()) lookUp(py + 1, found[(py + 1) % 2]);
        const std::vector<const uchar*>& at = found[py % 2];
        std::fill(sums.begin(), sums.end(), 0);
        std::size_t i = 0;
        for (int ky = 0; ky < perY; ++ky)
            for (int px = 0; px < size.width(); ++px)
                for (int kx = 0; kx < perX; ++kx) {
                    const uchar* p = at[i++];
                    for (int c = 0; c < 3; ++c)
                        sums[3 * std::size_t(px) + std::size_t(c)] += p[c];
                }
        uchar* out = preview.scanLine(py);
        for (std::size_t j = 0; j < sums.size(); ++j)
            out[j] = uchar((sums[j] + count / 2) / count);
    }
    return preview;
}

} // namespace operations
