#pragma once

#include <QImage>
#include <QString>

namespace imaging::writers {

// Writes a picture of the pixel store as a bottom-up BMP with a 40-byte info header, at its own
// depth: 1, 4 or 8 bits with its palette, else 24 bits, to the file fd from its current
// position. Rows leave the picture with one gather write each, without copies. Returns an empty
// string, or the reason of the failure (its error number in *errorNumber when given).
QString writeBmp(const QImage& picture, int fd, int* errorNumber = nullptr);

} // namespace imaging::writers
