#include "wave_deformation.h"

#include <algorithm>
#include <cmath>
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
    if (picture.isNull() || picture.size() != QSize(plan.width(), plan.height())) return {};
    const QImage source = trueColour(picture);
    const int width = plan.width();
    const int height = plan.height();
    QImage buffer(width, height, QImage::Format_BGR888);
    QImage dest(width, height, QImage::Format_BGR888);
    if (source.isNull() || buffer.isNull() || dest.isNull()) return {};

    // The row pass, row by row from the source into the buffer.
    for (int y = 0; y < height; ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = buffer.scanLine(y);
        const WavePlan::Pieces pieces = plan.row(y);
        for (const LinePiece* p = pieces.begin; p != pieces.end; ++p) {
            const std::size_t bytes = 3 * std::size_t(p->to - p->from);
            uchar* at = out + 3 * std::size_t(p->from);
            if (p->kind == LinePiece::Black)
                std::memset(at, 0, bytes);
            else
                std::memcpy(at, in + 3 * std::ptrdiff_t(p->from - p->shift), bytes);
        }
    }

    // The column pass, gathered row by row: each run of columns that shift alike takes its part
    // of the row from one buffer row, so every copy is a stretch of a row.
    const std::vector<WavePlan::Run>& runs = plan.columnRuns();
    const uchar* bufferBits = buffer.constBits();
    const qsizetype bufferStride = buffer.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        uchar* out = dest.scanLine(y);
        const uchar* sourceRow = source.constScanLine(y);
        for (const WavePlan::Run& run : runs) {
            const LinePiece& piece = pieceAt(plan.column(run.from), y);
            const std::size_t offset = 3 * std::size_t(run.from);
            const std::size_t bytes = 3 * std::size_t(run.to - run.from);
            if (piece.kind == LinePiece::Black)
                std::memset(out + offset, 0, bytes);
            else if (piece.kind == LinePiece::Picture)
                std::memcpy(out + offset, sourceRow + offset, bytes);
            else
                std::memcpy(out + offset, bufferBits + (y - piece.shift) * bufferStride + offset,
                            bytes);
        }
    }
    return dest;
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

    // The result's pixel at (x, y): the column pass's piece, then the row pass's.
    auto pixel = [&](int x, int y) -> const uchar* {
        static const uchar black[3] = {0, 0, 0};
        const LinePiece& column = pieceAt(plan.column(x), y);
        if (column.kind == LinePiece::Black) return black;
        if (column.kind == LinePiece::Picture) return source.constScanLine(y) + 3 * x;
        const int r = y - column.shift;
        const LinePiece& row = pieceAt(plan.row(r), x);
        if (row.kind == LinePiece::Black) return black;
        return source.constScanLine(r) + 3 * (x - row.shift);
    };

    std::vector<int> sums(3 * std::size_t(size.width()));
    for (int py = 0; py < size.height(); ++py) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int ky = 0; ky < perY; ++ky) {
            const int y = ys[std::size_t(py * perY + ky)];
            for (int px = 0; px < size.width(); ++px)
                for (int kx = 0; kx < perX; ++kx) {
                    const uchar* p = pixel(xs[std::size_t(px * perX + kx)], y);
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
