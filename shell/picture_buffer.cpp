#include "picture_buffer.h"

#include "imaging/dib.h"

namespace shell {

PictureBuffer::PictureBuffer(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

void PictureBuffer::setImage(const QImage& image) {
    picture = image;
}

bool PictureBuffer::saveAsBmp(const QString& path) const {
    return imaging::WritePictureToFile(picture, path, imaging::FormatBmp) != 0;
}

} // namespace shell
