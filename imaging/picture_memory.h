#pragma once

// Where the pixels of the library's pictures live.
//
// A big picture's cost is dominated by the first touch of its pages, not by the work on its
// pixels: on virtual machines each fault on a fresh 4 KiB page is dear, and a 6000 x 4000 picture
// has 18000 of them. So big pictures get blocks of their own, mapped on 2 MiB boundaries and
// backed with large pages (36 faults instead of 18000), and a freed block is kept for a while and
// handed to the next picture of about its size: an operation makes a new picture and frees the
// previous one, so the next operation's result lands in pages that are already there.
//
// The pool is small and bounded (a few blocks, at most a quarter of the picture size limit and at
// most one and a half times its biggest block), so what it keeps is at most about one picture of
// the kind being worked on.

#include <QImage>

#include <cstdint>

namespace imaging {

// A width x height picture in format with uninitialised pixels and no colour table (QImage's
// own stride: rows padded to 4 bytes), or a null image when memory is short. Small pictures come
// from QImage itself; from a few megabytes on, from a pooled block. The caller has checked the
// size against the library's limit.
QImage allocatePixels(int width, int height, QImage::Format format);

// Gives every pooled block back to the system (for tests and for a program going idle).
void releasePooledPixels();

// Bytes held by the pool at this moment.
std::int64_t pooledPixelBytes();

// A ring of rows for work that keeps a window of recent rows of a picture. Its memory is mapped
// twice in a row, so row i + rows() is row i again: the rows() rows from any row i in
// [0, rows()] lie one stride apart, wherever the window wraps round the ring. The content of a
// row is unspecified until written.
class RowRing {
public:
    RowRing() = default;
    RowRing(RowRing&& other) noexcept;
    RowRing& operator=(RowRing&& other) noexcept;
    ~RowRing();

    // Makes the ring hold at least `rows` rows of at least `rowBytes` bytes: rows() a power of
    // two, stride() rowBytes rounded up to a multiple of 64. A ring that has that stride and as
    // many rows or more keeps its memory and content. False, with the ring left empty, when the
    // memory cannot be had.
    bool reserve(int rows, qsizetype rowBytes);

    int rows() const { return count; }
    qsizetype stride() const { return rowStride; }
    // Row i of the ring, for i in [0, 2 x rows()).
    uchar* row(int i) const { return base + qsizetype(i) * rowStride; }

private:
    void release();

    uchar* base = nullptr;
    int count = 0;
    qsizetype rowStride = 0;
};

} // namespace imaging
