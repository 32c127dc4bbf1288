#pragma once

// The image library shared by both programs. It holds pictures in memory and names each by a
// DibHandle; 0 means none or failure. Every routine that returns a handle makes a new picture and
// leaves its inputs unchanged and valid. A 0, freed or unknown handle given to any routine gives 0
// (DIBFree then does nothing). Every failure appends one line to ilerr.out in the temporary folder
// (or in the folder given to SetErrorReportFolder).
//
// Pixel store: a palette picture is a QImage in Format_Mono (1 bit, 2 entries) or Format_Indexed8
// with 1 to 256 colour-table entries; a true-colour picture is Format_BGR888, the byte order of a
// 24-bit DIB. Readers bring every file to one of these, so the routines handle only these three.

#include <QString>

#include <cstdint>

class QImage;

namespace imaging {

using DibHandle = std::int32_t;
// Callers test the low 16 bits only: nonzero means success.
using WriteStatus = std::uint16_t;

// Format codes of WriteDIBToFile.
enum FormatCode : int {
    FormatBmp = 0,
    FormatTiffLzw = 16, // the default TIFF compression
    FormatTiffNone = 17,
    FormatTiffHuffman = 18, // CCITT modified Huffman, 2-colour pictures only
    FormatTiffPackBits = 19,
    FormatTiffGroup3 = 20, // 2-colour pictures only
    FormatTiffGroup4 = 21, // 2-colour pictures only
};

DibHandle ReadFileIntoDIB(const QString& path);
// The file at path is complete when this returns: a new file is written beside it and renamed
// over it, and a failure keeps the old file. A BMP write leaves its sync to the disk, and the
// release of the file it replaced, to a background thread (see FlushPendingWrites), and does not
// have the file system write it out at the rename: it is meant for the program's working copies
// and for files whose writer waits for FlushPendingWrites, since a machine crash before that
// sync may leave an empty file at the path. A TIFF write is on the disk before it returns.
WriteStatus WriteDIBToFile(DibHandle dib, const QString& path, int formatCode);
// Waits until the background work of every WriteDIBToFile that returned before the call is done:
// the new files and their names synced to the disk, the files they replaced released (their
// blocks freed). False when such a sync failed since the previous call (the reasons are in
// ilerr.out; the files themselves are complete for every reader). Call it where the files must
// be on the disk: before the program ends, and in tests that look at the disk or its free space.
// A program that ends without it loses nothing unless the machine stops within seconds after.
bool FlushPendingWrites();
DibHandle CopyDIB(DibHandle dib);
void DIBFree(DibHandle dib);

DibHandle RotateDIB(DibHandle dib, int degreesClockwise);      // 90, 180 or 270
DibHandle MirrorDIB(DibHandle dib, int direction);             // -1: left and right swap
DibHandle ReduceDIB(DibHandle dib, int colourCount, int flag); // 2..256 colours, flag -1
DibHandle ZoomDIB(DibHandle dib, int percentX, int percentY);  // at least 1 percent
DibHandle BrightenDIB(DibHandle dib, int level);               // 0..200, 100 = unchanged
DibHandle SmoothDIB(DibHandle dib, int strength);              // 1: 3 x 3 binomial
DibHandle GrayDIB(DibHandle dib);                              // 256 grey levels
DibHandle HalftoneDIB(DibHandle dib);                          // 4 x 4 cell per pixel
DibHandle ExpandToTrueDIB(DibHandle dib);                      // 24 bits
DibHandle ClipDIB(DibHandle dib, int left, int top, int width, int height);
DibHandle MergeDIB(DibHandle base, DibHandle overlay, int x, int y);

// Bridges to the rest of the programs and to tests.
// The picture a handle names (implicitly shared, never to be modified through it); a null image
// for 0, freed or unknown handles.
QImage DIBImage(DibHandle dib);
// Registers a picture, converting it to the pixel store above; 0 for a null image.
DibHandle DIBFromImage(const QImage& image);
// The picture with its transparent and translucent parts laid on white (palette pictures: their
// entries), as a picture is seen on a page; pictures without alpha come back as they are. What
// the readers and the clipboard's pictures go through before the pixel store, which has no
// alpha. A null image when the new picture cannot be made.
QImage FlattenedOnWhite(const QImage& picture);
// Writes a picture as WriteDIBToFile writes a handle's, without keeping a handle; 0 for a null
// image or a failed write.
WriteStatus WritePictureToFile(const QImage& picture, const QString& path, int formatCode);
// The picture with every colour channel turned into 255 minus itself (the display's DSTINVERT),
// made on all cores into a new picture, so a shared picture is read once instead of copied
// and then inverted. Palette pictures get their colours inverted, not their indices; alpha is
// kept. A null image when the picture is null or the new one cannot be made.
QImage InvertedPicture(const QImage& picture);
// A picture scaled to exactly width x height with ZoomDIB's resampler (area averaging when
// shrinking, linear when enlarging), in true colour; a null image when it cannot be made.
QImage ScaledPicture(const QImage& picture, int width, int height);
// The folder whose ilerr.out receives the failures from now on (a main window's own folder).
void SetErrorReportFolder(const QString& folder);
// Why the last routine that failed on the calling thread failed: the line it added to ilerr.out
// ("ReadFileIntoDIB /photos/cat.bmp: truncated RLE data at row 63"), taken once; empty when no
// routine of this thread reported anything since the last take.
QString TakeFailureReason();
// Bits per pixel a picture is written with: 1, 4 or 8 for palette pictures (from the palette
// size), 24 for true colour; 0 for an unknown handle.
int DIBBitsPerPixel(DibHandle dib);

} // namespace imaging
