#pragma once

// Helpers shared by the picture routines: checked allocation, failure reporting, conversion of
// rows to true colour, luma, and splitting row loops over the processor's cores.

#include "dib.h"

#include <QImage>

#include <cstdint>
#include <functional>

namespace imaging {

// Registers a routine's result; reports "out of memory" and gives 0 for a null image.
DibHandle keepResult(const char* routine, QImage result);

// True when a width x height picture at bitsPerPixel stays within the size limit; otherwise
// reports it and gives false.
bool sizeAllowed(const char* routine, std::int64_t width, std::int64_t height, int bitsPerPixel);

// A new width x height picture, or a null image after reporting why (too large for the 1 GiB
// limit, or out of memory). Pixels are uninitialised; palette formats get no colour table.
// Big pictures live in the pooled blocks of picture_memory.h.
QImage newPicture(const char* routine, std::int64_t width, std::int64_t height,
                  QImage::Format format);

// A deep copy made with newPicture (so on pooled large pages), copied on all cores.
QImage copyPicture(const char* routine, const QImage& picture);

// Writes pixels [x0, x0 + count) of row y as B, G, R bytes. Works on the three store formats.
void rowToBgr(const QImage& picture, int y, int x0, int count, uchar* out);

// The picture in true colour: the picture itself (shared) when it already is, else a copy.
// Null after reporting when the copy cannot be made.
QImage trueColourOf(const char* routine, const QImage& picture);

// 0.299 R + 0.587 G + 0.114 B rounded to the nearest integer, exactly.
inline int lumaOf(int r, int g, int b) {
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

// Runs body(firstRow, endRow) over bands of [0, rows), on several threads when the work is large
// enough (workPerRow x rows, in bytes touched) to pay for them. Bodies must write disjoint rows.
void forRowBands(int rows, std::int64_t workPerRow, const std::function<void(int, int)>& body);

} // namespace imaging
