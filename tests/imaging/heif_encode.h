#pragma once

// HEIF files made through libheif's own encoder, for what its command-line encoder cannot write:
// rotation and mirror boxes, and coded primaries (its nclx box) other than sRGB's.

#include <QByteArray>
#include <QImage>

namespace iotest {

// The picture's pixels, HEVC at quality 90, stored as they are, with rotation and mirror boxes
// that give them the EXIF orientation; displayP3: coded as Display P3 (primaries 12, the sRGB
// transfer 13). Empty when libheif cannot encode.
QByteArray encodeHeif(const QImage& picture, int orientation = 1, bool displayP3 = false);

} // namespace iotest
