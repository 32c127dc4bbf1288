#pragma once

// The boolean raster operations of the drawing layer (SRCAND, SRCPAINT and their kin): a source
// picture S drawn onto a destination D, every bit of a pixel's 24-bit colour combined with the
// bit under it. Colourising and merging combine their pictures through these; the pixels are
// worked on in the library's true-colour store, bytes as they lie, on every core.

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace imaging {

// Each operation by the result it gives, with the name and code of the Windows raster operation
// it stands for.
enum class RasterOperation {
    MergePaint,     // (NOT S) OR D    MERGEPAINT  0xBB0226
    SourceAnd,      // S AND D         SRCAND      0x8800C6
    NotSourceErase, // NOT (S OR D)    NOTSRCERASE 0x1100A6
    SourceErase,    // S AND (NOT D)   SRCERASE    0x440328
    SourceInvert,   // S XOR D         SRCINVERT   0x660046
    SourcePaint,    // S OR D          SRCPAINT    0xEE0086
};

// The operation on one byte of S and one of D (the definition the pictures follow).
constexpr std::uint8_t RasterOperationByte(RasterOperation op, std::uint8_t s, std::uint8_t d) {
    switch (op) {
    case RasterOperation::MergePaint:
        return std::uint8_t(~s | d);
    case RasterOperation::SourceAnd:
        return std::uint8_t(s & d);
    case RasterOperation::NotSourceErase:
        return std::uint8_t(~(s | d));
    case RasterOperation::SourceErase:
        return std::uint8_t(s & ~d);
    case RasterOperation::SourceInvert:
        return std::uint8_t(s ^ d);
    case RasterOperation::SourcePaint:
        return std::uint8_t(s | d);
    }
    return d;
}

// D with S drawn onto it at its own size, S's top-left corner at pixel (x, y) of D: where S
// covers D each pixel becomes the operation of the two; the parts of S outside D are lost and the
// parts of D that S does not cover keep their colour. The result is a new true-colour picture
// (BGR888) of D's size; the inputs are left as they are. Either picture may be in any format
// (palette pictures by their colours). A null S gives D in true colour. A null D, or a result
// that cannot be allocated, gives a null picture after a line in ilerr.out.
QImage DrawWithRasterOperation(const QImage& destination, const QImage& source, std::int64_t x,
                               std::int64_t y, RasterOperation op);

// The same drawing made on D itself, as a painter draws on a buffer: D becomes the result (a
// true-colour picture of its size). When D is a true-colour picture whose pixels no other QImage
// shares, they are combined where they lie, without a second picture of D's size; otherwise D is
// replaced by a new picture as DrawWithRasterOperation makes it. False, with D unchanged, when
// D is null or the result cannot be allocated (a line in ilerr.out).
bool DrawOnWithRasterOperation(QImage& destination, const QImage& source, std::int64_t x,
                               std::int64_t y, RasterOperation op);

// A width x height true-colour picture of one colour (alpha ignored); a null picture after a line
// in ilerr.out when it cannot be allocated.
QImage SolidPicture(int width, int height, QRgb colour);

} // namespace imaging
