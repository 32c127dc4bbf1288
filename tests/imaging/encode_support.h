#pragma once

// Files encoded byte by byte from a picture made in the test, in the layouts that our own
// decoders read and that no writer at hand produces: run-length BMP, bit fields, OS/2 bitmap
// arrays, headerless DIB, multi-plane GEM IMG, grey Targa with alpha, run-length Sun raster.
// Each reader test then knows the exact picture the file must decode to.

#include <QByteArray>
#include <QImage>
#include <QVector>

namespace iotest {

// A palette picture (Format_Indexed8, `colours` distinct entries) whose rows hold, from left to
// right, a run of one index, two indices in alternation, and an index that changes at every
// pixel, so that run-length encoders use each of their forms. The colours' components are
// multiples of 51 (at most 216 colours).
QImage palettePicture(int width, int height, int colours);

// The same picture in 256 grey levels: a Format_Indexed8 picture with the grey palette.
QImage greyPicture(int width, int height);

// BMP, bottom-up unless said otherwise, with a 40-byte info header.
QByteArray bmpIndexed(const QImage& indexed8, bool topDown = false);
QByteArray bmpRle8(const QImage& indexed8);
QByteArray bmpRle4(const QImage& indexed8); // 16 colours at most
// 16 bits per pixel, 5-6-5 bit fields; the channels are cut to 5, 6 and 5 bits, and `decoded`
// is the picture the file stands for, each channel scaled back to 0..255 and rounded.
QByteArray bmpFields565(const QImage& picture, QImage* decoded);
// An OS/2 bitmap array ("BA") holding one bitmap with a 12-byte core header.
QByteArray os2BitmapArray(const QImage& indexed8);
// A BMP file without its 14-byte file header, as the clipboard holds it.
QByteArray headerlessDib(const QImage& indexed8);
// The RLE8 data of a 6 x 4 picture written with deltas that skip pixels; the skipped pixels
// decode as index 0, as shown in `expected`.
QByteArray bmpRle8WithDeltas(QImage* expected);

// GEM IMG with `planes` bit planes (2^planes colours at most) and an XIMG palette of the picture's
// colours; every component must be a multiple of 51 (thousandths 0, 200, ... 1000).
QByteArray gemXimg(const QImage& indexed8, int planes);

// Targa type 3 (raw) or 11 (RLE) of 16-bit grey-and-alpha pixels; alpha varies, the grey is the
// picture's level.
QByteArray targaGreyAlpha(const QImage& grey, bool rle, bool topDown);
// Targa type 2, 24 bits, with the version 2 footer.
QByteArray targaWithFooter(const QImage& picture);

// Sun raster of type 2 (byte-encoded) at 24 or 32 bits.
QByteArray sunRle(const QImage& picture, int depth);

// How a PCX file is laid out: the header's version, bits per pixel in each plane and plane count;
// raw or run-length coded, with runs cut at each scan line's end or going on across planes and
// scan lines; each plane's bytes padded with junk by `padding` bytes past the least even count
// (-1 for an odd count); the picture's window starting at left, top; for 8 bits in one plane,
// the 256-colour palette after `paletteGap` bytes of zeros, or none.
struct PcxLayout {
    int version = 5;
    int bits = 8;
    int planes = 1;
    enum class Coding { Raw, RunsInLines, RunsAcrossLines } coding = Coding::RunsInLines;
    int padding = 0;
    int left = 0, top = 0;
    bool trailingPalette = true;
    int paletteGap = 0;
};

// A PCX file of the picture: a Format_Indexed8 picture for 1 to 8 bits in all (the palette in the
// header up to 16 colours, or after the pixels), any other for 3 planes of 8 bits (red, green,
// blue) or 4 (and alpha).
QByteArray pcxFile(const QImage& picture, const PcxLayout& layout);

// PCX version 5, 8 bits, one plane, run-length coded, with its 256-entry palette at the end.
QByteArray pcx8(const QImage& indexed8);

// A TIFF page of 4-bit RGB samples, uncompressed in one strip: a layout that libtiff's interfaces
// do not decode, so that only GraphicsMagick reads the file.
QByteArray tiffRgb4(const QImage& picture);

} // namespace iotest
