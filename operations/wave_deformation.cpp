#include "wave_deformation.h"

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

bool ownPicture(QImage& image, QSize size) {
    if (image.size() == size && image.format() == QImage::Format_BGR888 && image.isDetached())
        return true;
    image = QImage(); // a shared picture's memory stays with its other holder
    image = QImage(size, QImage::Format_BGR888);
    return !image.isNull();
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
    QImage buffer;
    if (!DeformInto(picture, plan, dest, buffer)) return {};
    return dest;
}

bool DeformInto(const QImage& picture, const WavePlan& plan, QImage& dest, QImage& buffer) {
    // The result is made in strips of a few hundred columns. For each strip, the row pass writes
    // its part of each row into the buffer (a strip wide), block by block of rows just before
    // the column pass reads them, so that they are read back from the processor's cache; the
    // column pass copies each run of neighbouring columns that shift alike as one stretch of a
    // row, all the rows of a block of one kind one after the other.
    constexpr int stripWidth = 256;
    constexpr int blockRows = 64;
    const QSize size(plan.width(), plan.height());
    if (picture.isNull() || picture.size() != size) {
        dest = buffer = QImage();
        return false;
    }
    const QImage source = trueColour(picture);
    const int width = plan.width();
    const int height = plan.height();
    if (source.isNull() || !ownPicture(buffer, QSize(std::min(stripWidth, width), height)) ||
        !ownPicture(dest, size)) {
        dest = buffer = QImage();
        return false;
    }
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* bufferBits = buffer.bits();
    const qsizetype bufferStride = buffer.bytesPerLine();
    uchar* destBits = dest.bits();
    const qsizetype destStride = dest.bytesPerLine();

    // The rows of the buffer each block of the result reads reach `reach` rows below it.
    const std::vector<WavePlan::Run>& runs = plan.columnRuns();
    int reach = 0;
    for (const WavePlan::Run& run : runs) {
        const WavePlan::Pieces pieces = plan.pieces(run);
        for (const LinePiece* p = pieces.begin; p != pieces.end; ++p)
            if (p->kind == LinePiece::Shifted) reach = std::max(reach, -p->shift);
    }

    std::size_t firstRun = 0;
    for (int stripFrom = 0; stripFrom < width; stripFrom += stripWidth) {
        const int stripTo = std::min(stripFrom + stripWidth, width);
        while (runs[firstRun].to <= stripFrom)
            ++firstRun;
        int rowsDone = 0; // buffer rows [0, rowsDone) hold this strip's row pass
        for (int blockFrom = 0; blockFrom < height; blockFrom += blockRows) {
            const int blockTo = std::min(blockFrom + blockRows, height);

            // The row pass of the strip, as far as this block reads.
            for (const int rowsTo = std::min(height, blockTo + reach); rowsDone < rowsTo;
                 ++rowsDone) {
                const int r = rowsDone;
                const uchar* in = sourceBits + r * sourceStride;
                uchar* out = bufferBits + r * bufferStride - 3 * std::ptrdiff_t(stripFrom);
                const WavePlan::Pieces pieces = plan.row(r);
                for (const LinePiece* p = pieces.begin; p != pieces.end && p->from < stripTo; ++p) {
                    const int from = std::max(p->from, stripFrom);
                    const int to = std::min(p->to, stripTo);
                    if (from >= to) continue;
                    const std::size_t bytes = 3 * std::size_t(to - from);
                    if (p->kind == LinePiece::Black)
                        std::memset(out + 3 * from, 0, bytes);
                    else
                        copyBytes(out + 3 * from, in + 3 * std::ptrdiff_t(from - p->shift), bytes);
                }
            }

            // The column pass of the block, run by run.
            for (std::size_t k = firstRun; k < runs.size() && runs[k].from < stripTo; ++k) {
                const WavePlan::Run& run = runs[k];
                const int from = std::max(run.from, stripFrom);
                const std::size_t offset = 3 * std::size_t(from);
                const std::size_t inStrip = 3 * std::size_t(from - stripFrom);
                const std::size_t bytes = 3 * std::size_t(std::min(run.to, stripTo) - from);
                const WavePlan::Pieces pieces = plan.pieces(run);
                for (const LinePiece* p = pieces.begin; p != pieces.end; ++p) {
                    const int rowsFrom = std::max(p->from, blockFrom);
                    const int rowsTo = std::min(p->to, blockTo);
                    if (rowsFrom >= rowsTo) continue;
                    uchar* out = destBits + rowsFrom * destStride + offset;
                    uchar* const end = destBits + rowsTo * destStride + offset;
                    if (p->kind == LinePiece::Black) {
                        for (; out != end; out += destStride)
                            std::memset(out, 0, bytes);
                    } else if (p->kind == LinePiece::Picture) {
                        const uchar* in = sourceBits + rowsFrom * sourceStride + offset;
                        for (; out != end; out += destStride, in += sourceStride)
                            copyBytes(out, in, bytes);
                    } else {
                        const uchar* in =
                            bufferBits + (rowsFrom - p->shift) * bufferStride + inStrip;
                        for (; out != end; out += destStride, in += bufferStride)
                            copyBytes(out, in, bytes);
                    }
                }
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

    std::vector<int> sums(3 * std::size_t(size.width()));
    for (int py = 0; py < size.height(); ++py) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int ky = 0; ky < perY; ++ky) {
            const int y = ys[std::size_t(py * perY + ky)];
            for (int px = 0; px < size.width(); ++px)
                for (int kx = 0; kx < perX; ++kx) {
                    const uchar* p = pixel(std::size_t(px * perX + kx), y);
                    for (int c = 0; c < 3; ++c)
                        sums[3 * std::size_t(px) + std::size_t(c)] += p[c];
                }
        }
        uchar* out = preview.scanLine(py);
        for (std::size_t i = 0; i < sums.size(); ++i)
            out[i] = uchar((sums[i] + count / 2) / count);
    }
    return preview;
}

} // namespace operations
