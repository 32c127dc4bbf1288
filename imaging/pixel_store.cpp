#include "pixel_store.h"

#include "routine_support.h"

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

namespace {

// One channel of colour c at opacity a (0..255) laid on white, rounded to the nearest.
inline int onWhite(int c, int a) {
    return (c * a + 255 * (255 - a) + 127) / 255;
}

} // namespace

QRgb OnWhite(QRgb colour) {
    const int a = qAlpha(colour);
    return qRgb(onWhite(qRed(colour), a), onWhite(qGreen(colour), a), onWhite(qBlue(colour), a));
}

QImage FlattenedOnWhite(const QImage& picture) {
    if (picture.isNull() || !picture.hasAlphaChannel()) return picture;
    if (picture.colorCount() > 0) {
        // Palette pictures: the entries are laid on white, the indices stay.
        QVector<QRgb> table = picture.colorTable();
        for (QRgb& c : table)
            c = OnWhite(c);
        QImage out = picture;
        out.setColorTable(table);
        return out;
    }
    const QImage argb = picture.format() == QImage::Format_ARGB32
                            ? picture
                            : picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) return {};
    QImage out = newPicture("FlattenedOnWhite", argb.width(), argb.height(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    const int width = argb.width();
    uchar* outBits = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    forRowBands(argb.height(), std::int64_t(width) * 8, [&](int r0, int r1) {
        for (int y = r0; y < r1; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            auto* line = reinterpret_cast<QRgb*>(outBits + y * outStride);
            for (int x = 0; x < width; ++x) {
                const int a = qAlpha(in[x]);
                line[x] = a == 255 ? in[x]
                                   : qRgb(onWhite(qRed(in[x]), a), onWhite(qGreen(in[x]), a),
                                          onWhite(qBlue(in[x]), a));
            }
        }
    });
    return out;
}

static QVector<QRgb> opaque(QVector<QRgb> table) {
    for (QRgb& c : table)
        c = qRgb(qRed(c), qGreen(c), qBlue(c));
    return table;
}

// 32-bit pixels to BGR888, the fourth byte dropped, rows on every core: what a decoded PNG or a
// clipboard's picture usually is, and several times faster than Qt's conversion on one core.
// Null when the picture cannot be allocated.
static QImage dropFourthByte(const QImage& image) {
    QImage out = newPicture("DIBFromImage", image.width(), image.height(), QImage::Format_BGR888);
    if (out.isNull()) return out;
    const int width = image.width();
    forRowBands(image.height(), std::int64_t(width) * 7, [&](int r0, int r1) {
        for (int y = r0; y < r1; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* line = out.scanLine(y);
            for (int x = 0; x < width; ++x) {
                line[3 * x] = uchar(qBlue(in[x]));
                line[3 * x + 1] = uchar(qGreen(in[x]));
                line[3 * x + 2] = uchar(qRed(in[x]));
            }
        }
    });
    return out;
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
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: {
        // Alpha is dropped, not composited, as below.
        QImage out = dropFourthByte(image);
        return out.isNull() ? image.convertToFormat(QImage::Format_BGR888) : out;
    }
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
