#pragma once

// The reduced copies the colour and merge panels draw their samples from: made once, when a
// panel opens or loads its second picture, by the image library's ZoomDIB, and passed through the
// temporary file previewPath ("tmpp.bmp") into the panel's picture holders. Every redraw of a
// sample then works on a few hundred pixels, whatever the size of the photo.

#include "imaging/dib.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

namespace document {
class Document;
}

namespace compose {

// previewPath: "tmpp.bmp" in the window's temporary folder.
QString PreviewPath(const document::Document& document);

// The picture of a file as a picture box loads it (through the image library's reader); null
// when it cannot be read.
QImage PictureOfFile(const QString& path);

// The percentage that fits a picture into a box on one axis: the integer part of box / picture
// x 100, computed from the twips as box x 100 / picture so that exact quotients (2775 against
// 5550: 50) are not lost to rounding. 0 for a picture of no size.
qint32 FitPercent(double boxTwips, double pictureTwips);

// The picture reduced with ZoomDIB at the percentages, written to previewPath as BMP through the
// library and read back from it. Null when the reduction, the write or the read fails.
// previewPath is left for the caller to delete.
QImage ReducedThroughPreviewFile(const QString& previewPath, imaging::DibHandle picture,
                                 qint32 percentX, qint32 percentY);

} // namespace compose
