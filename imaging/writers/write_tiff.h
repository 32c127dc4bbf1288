#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace imaging::writers {

// Writes a picture of the pixel store as a one-page TIFF with libtiff. compression is a libtiff
// COMPRESSION_* value. Palette pictures keep their palette (1, 4 or 8 bits; exact black and white
// as a bilevel page); true colour is 8-bit RGB. The CCITT compressions take pictures of at most
// two colours, written bilevel with the darker colour black. Strips are of libtiff's default size;
// compressed pages of more than half a megabyte of rows are encoded on every core, in strips
// that are the same as one thread's. Returns an empty string, or the reason of the failure (the
// device's own, such as a full disk, when it has one); the bytes written so far stay on the
// device for the caller to discard.
QString writeTiff(const QImage& picture, QIODevice& device, int compression);

} // namespace imaging::writers
