/*
 * Saves a QImage by wrapping it in a temporary DIB handle, writing that with WriteDIBToFile, then
 * freeing it.
 */
#include "dib.h"

#include <QImage>

namespace imaging {

WriteStatus WritePictureToFile(const QImage& picture, const QString& path, int formatCode) {
    const DibHandle dib = DIBFromImage(picture);
    const WriteStatus status = dib != 0 ? WriteDIBToFile(dib, path, formatCode) : WriteStatus(0);
    DIBFree(dib);
    return status;
}

} // namespace imaging
