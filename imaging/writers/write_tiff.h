#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace imaging::writers {

// Writes a picture of the pixel store as a one-page TIFF with libtiff. compression is a libtiff
// COMPRESSION_* value. Palette pictures keep their palette (1, 4 or 8 bits; exact black and white
// as a bilevel page); true colour is 8-bit RGB. The CCITT compressions take pictures of at most
// two colours, written bilevel with the darker colour black. Returns an empty string, or the
// reason of the failure.
QString writeTiff(const QImage& picture, QIODevice& device, int compression);

} // namespace imaging::writers
