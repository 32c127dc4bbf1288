/*
 * Gives a named off-screen buffer its picture, either decoded from a file or taken whole from a
 * QImage.
 */
#include "picture_buffer.h"

#include <QImageReader>

namespace platform {

PictureBuffer::PictureBuffer(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

bool PictureBuffer::loadFile(const QString& path) {
    QImageReader reader(path);
    // The format comes from the file's bytes, not its extension, so a wrongly named file still
    // loads.
    reader.setDecideFormatFromContent(true);
    QImage loaded = reader.read();
    // On failure the old picture is kept.
    if (loaded.isNull()) return false;
    setImage(loaded);
    return true;
}

void PictureBuffer::setImage(const QImage& image) {
    picture = image;
}

} // namespace platform
