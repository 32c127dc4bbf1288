#pragma once

// Photos taken with the camera turned record how they are to be shown: the orientation of TIFF
// and EXIF, 1 to 8 (1: as stored; 2 to 8: mirrored and/or turned). The readers apply it, so the
// working file holds the upright picture.

#include "sniff.h"

#include <QByteArray>
#include <QImage>

namespace imaging::readers {

// The orientation an EXIF block records (tag 0x0112 of its first directory); `tiff` starts at the
// block's "II*\0" or "MM\0*" header, or at the "Exif\0\0" before it. 1 when none or unreadable.
int exifOrientation(const QByteArray& tiff);

// The orientation a JPEG (APP1 Exif), PNG (eXIf chunk) or WebP (EXIF chunk) file records; 1 for
// other kinds and when the file records none.
int recordedOrientation(const QByteArray& file, FileKind kind);

// The picture as orientation says it is shown; orientations outside 2..8 leave it as it is.
// Keeps the pixel store's format and palette. A null image when the turned one cannot be made.
QImage uprightPicture(const QImage& picture, int orientation);

} // namespace imaging::readers
