#include "pixel_store.h"

namespace imaging {

bool pictureSizeAllowed(std::int64_t width, std::int64_t height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return false;
    if (width > (1 << 24) || height > (1 << 24)) return false;
    const std::int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return rowBytes * height <= kMaxPictureBytes;
}

bool isPalettePicture(const QImage& image) {
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8;
}

int dibBitsPerPixel(const QImage& image) {
    if (image.isNull()) return 0;
    if (!isPalettePicture(image)) return 24;
    const int entries = image.colorCount();
    if (entries <= 2) return 1;
    if (entries <= 16) return 4;
    return 8;
}

static QVector<QRgb> opaque(QVector<QRgb> table) {
    for (QRgb& c : table) c = qRgb(qRed(c), qGreen(c), qBlue(c));
    return table;
}

QImage toPixelStore(const QImage& image) {
    if (image.isNull()) return {};
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_Indexed8: {
        if (image.colorCount() == 0) return image.convertToFormat(QImage::Format_BGR888);
        // Setting a colour table detaches a shared picture (a copy of every pixel), so only a
        // table that is not opaque yet is set.
        const QVector<QRgb> table = opaque(image.colorTable());
        if (table == image.colorTable()) return image;
        QImage out = image;
        out.setColorTable(table);
        return out;
    }
    case QImage::Format_MonoLSB:
        return toPixelStore(image.convertToFormat(QImage::Format_Mono));
    case QImage::Format_BGR888:
        return image;
    default:
        // Alpha is dropped, not composited: the colour channels stay as the file stored them.
        if (image.hasAlphaChannel()) {
            QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
            rgb.reinterpretAsFormat(QImage::Format_RGB32);
            return rgb.convertToFormat(QImage::Format_BGR888);
        }
        return image.convertToFormat(QImage::Format_BGR888);
    }
}

} // namespace imaging
