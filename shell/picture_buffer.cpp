/*
 * Holds the picture for its named control; setImage replaces it wholesale.
 */
#include "picture_buffer.h"

namespace shell {

PictureBuffer::PictureBuffer(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

void PictureBuffer::setImage(const QImage& image) {
    picture = image;
}

} // namespace shell
