#pragma once

// The pixel work of the wave deformation, free of widgets. A rendering shifts every row of the
// picture sideways by a wave running down it (the row pass, into a buffer), then every column of
// that buffer up or down by a wave running across it (the column pass). What a shift uncovers is
// black; what it pushes out is lost. The result always has the picture's size.
//
// Each pass writes its lines band by band as block copies would: for each line a copy of the
// line shifted by the rounded amplitude, then two black lengths of the picture's size on either
// side of it. The bands meet on one shared line, which the later band writes; a line no band
// writes keeps the picture's own pixels. Each band's lines are counted from its rounded start, so
// every line of a band is written even when the band starts on a half (150 rows in 4 waves).
// A rendering works on whole rows, a band of rows at a time: the row pass writes each row once
// into a ring of rows, and each row of the result is made from the ring's rows, a run of
// neighbouring columns that shift alike as one stretch, short runs a pixel at a time.

#include "imaging/picture_memory.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace operations {

struct WaveSettings {
    double rowWaves = 1;        // V: whole periods down the picture, 1 to 20
    double columnWaves = 1;     // Wn: whole periods across it, 1 to 20
    double rowAmplitude = 0;    // Av: the rows' greatest shift in pixels, -50 to 50
    double columnAmplitude = 0; // Ah: the columns' greatest shift in pixels, -50 to 50
    bool rowSine = false;       // the rows follow a sine, else a cosine
    bool columnCosine = false;  // the columns follow a cosine, else a sine
};

// What a pass leaves on one line, as pieces [from, to) in order from 0 to the line's length:
// the picture's own pixels, the line's pixels taken `shift` positions earlier, or black.
struct LinePiece {
    enum Kind : std::uint8_t { Picture, Shifted, Black };
    int from = 0;
    int to = 0;
    Kind kind = Picture;
    int shift = 0;
    bool operator==(const LinePiece&) const = default;
};

// The whole of one rendering for a picture size: the pieces of every row of the row pass and of
// every column of the column pass. Neighbouring columns whose pieces are the same share a run.
class WavePlan {
public:
    WavePlan() = default;
    WavePlan(int width, int height, const WaveSettings& settings);

    int width() const { return planWidth; }
    int height() const { return planHeight; }

    struct Pieces {
        const LinePiece* begin;
        const LinePiece* end;
    };
    Pieces row(int y) const {
        return {rowPieces.data() + rowStart[std::size_t(y)],
                rowPieces.data() + rowStart[std::size_t(y) + 1]};
    }
    struct Run {
        int from = 0; // columns [from, to)
        int to = 0;
        int firstPiece = 0; // their pieces in columnPieces
        int endPiece = 0;
    };
    const std::vector<Run>& columnRuns() const { return runs; }
    Pieces column(int x) const { return pieces(runs[std::size_t(runOfColumn[std::size_t(x)])]); }
    Pieces pieces(const Run& r) const {
        return {columnPieces.data() + r.firstPiece, columnPieces.data() + r.endPiece};
    }

private:
    int planWidth = 0;
    int planHeight = 0;
    std::vector<int> rowStart; // pieces of row y: rowPieces[rowStart[y], rowStart[y + 1])
    std::vector<LinePiece> rowPieces;
    std::vector<Run> runs;
    std::vector<int> runOfColumn;
    std::vector<LinePiece> columnPieces;
};

// The deformed picture at full size, in true colour (Format_BGR888, the image library's store).
// The source must have the plan's size; any format (a palette picture is expanded first). A null
// image when the source is null, of another size, or memory runs out.
QImage DeformedPicture(const QImage& source, const WavePlan& plan);

// The same into `dest`, with `rows` holding the row pass's rows the result is being made from.
// Each keeps its memory when it already has its size (dest the picture's, in Format_BGR888, not
// shared; rows the picture's width and enough of them for the plan's shifts), so a window that
// renders again and again touches no fresh memory; otherwise it is made anew. False (both left
// empty) when the source is null or of another size than the plan, or memory runs out.
bool DeformInto(const QImage& source, const WavePlan& plan, QImage& dest, imaging::RowRing& rows);

// The deformed picture scaled to `size`, each pixel the mean of up to 4 x 4 points of the
// full-size result spread evenly over the area it stands for: the full-size result is never
// made, so a preview of a big photo costs about as much as one of a small picture. A null image
// when the source is null, of another size, or `size` is empty.
QImage DeformedPreview(const QImage& source, const WavePlan& plan, QSize size);

} // namespace operations
