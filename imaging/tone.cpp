// BrightenDIB, GrayDIB, ExpandToTrueDIB and InvertedPicture: changes of tone or depth that keep the geometry.
// Palette pictures are handled through their palette wherever the result allows it.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "pixel_store.h"
#include "routine_support.h"

#include <algorithm>

namespace imaging {

namespace {

// Adds shift to every byte, clamped to 0..255. Written as min/max then add/subtract on bytes so
// that the compiler turns it into saturating vector instructions.
void shiftBytes(const uchar* in, uchar* out, std::size_t count, int shift) {
    // A positive shift first caps the byte at 255 - shift, so the add cannot pass 255; with shift
    // 50 a byte of 230 becomes 205 + 50 = 255 and one of 100 becomes 150.
    if (shift >= 0) {
        const uchar limit = uchar(255 - shift), add = uchar(shift);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = uchar(std::min(in[i], limit) + add);
    } else {
        // A negative shift first raises the byte to at least -shift, so the subtraction cannot
        // fall below 0; with shift -50 a byte of 30 becomes 50 - 50 = 0.
        const uchar floor = uchar(-shift);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = uchar(std::max(in[i], floor) - floor);
    }
}

QList<QRgb> greyPalette() {
    QList<QRgb> greys(256);
    for (int i = 0; i < 256; ++i)
        greys[i] = qRgb(i, i, i);
    return greys;
}

} // namespace

DibHandle BrightenDIB(DibHandle dib, int level) {
    const QImage source = pictureOf(dib, "BrightenDIB");
    if (source.isNull()) return 0;
    // Levels outside 0..200 would make shift leave -255..255, and then limit or floor would not
    // fit in a byte.
    if (level < 0 || level > 200) {
        reportFailure("BrightenDIB", {}, QStringLiteral("level %1 outside 0..200").arg(level));
        return 0;
    }
    // Level 100 leaves the picture as it is, 200 gives +255 and 0 gives -255; level 150 gives 50 *
    // 255 / 100 = 127.
    const int shift = (level - 100) * 255 / 100;
    if (isPalettePicture(source)) {
        // The indices stay; only the palette moves.
        QImage target = copyPicture("BrightenDIB", source);
        if (target.isNull()) return 0;
        QList<QRgb> table = target.colorTable();
        for (QRgb& c : table) {
            uchar rgb[3] = {uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))};
            // The three channels of the entry are shifted in place.
            shiftBytes(rgb, rgb, 3, shift);
            c = qRgb(rgb[0], rgb[1], rgb[2]);
        }
        target.setColorTable(table);
        return keepResult("BrightenDIB", std::move(target));
    }
    QImage target = newPicture("BrightenDIB", source.width(), source.height(), source.format());
    if (target.isNull()) return 0;
    const uchar* in = source.constBits();
    uchar* out = target.bits();
    const qsizetype stride = source.bytesPerLine(); // the same for both: same size and format
    // Both pictures have the same size and format, so rows y0..y1 form one run of (y1 - y0) *
    // stride bytes in each, row padding included.
    forRowBands(source.height(), stride, [&](int y0, int y1) {
        shiftBytes(in + y0 * stride, out + y0 * stride, std::size_t(y1 - y0) * stride, shift);
    });
    return keepResult("BrightenDIB", std::move(target));
}

DibHandle GrayDIB(DibHandle dib) {
    const QImage source = pictureOf(dib, "GrayDIB");
    if (source.isNull()) return 0;
    QImage target = newPicture("GrayDIB", source.width(), source.height(), QImage::Format_Indexed8);
    if (target.isNull()) return 0;
    target.setColorTable(greyPalette());
    const int w = source.width();
    uchar* out = target.bits();
    const qsizetype outStride = target.bytesPerLine();
    // BGR888 stores each pixel as blue, green, red, so s[3 * x + 2] is red; luma is passed red,
    // green, blue, as in the palette branch.
    if (source.format() == QImage::Format_BGR888) {
        const uchar* in = source.constBits();
        const qsizetype inStride = source.bytesPerLine();
        forRowBands(source.height(), inStride, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const uchar* s = in + y * inStride;
                uchar* o = out + y * outStride;
                for (int x = 0; x < w; ++x)
                    o[x] = uchar(lumaOf(s[3 * x + 2], s[3 * x + 1], s[3 * x]));
            }
        });
    } else {
        // A palette picture: the grey of each entry, then one lookup per pixel.
        uchar grey[256] = {};
        // Indices past the end of a shorter palette keep a grey of 0.
        const QList<QRgb> table = source.colorTable();
        for (int i = 0; i < std::min<int>(256, table.size()); ++i)
            grey[i] = uchar(lumaOf(qRed(table[i]), qGreen(table[i]), qBlue(table[i])));
        const bool mono = source.format() == QImage::Format_Mono;
        forRowBands(source.height(), w, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const uchar* s = source.constScanLine(y);
                uchar* o = out + y * outStride;
                // In Format_Mono the leftmost pixel sits in the top bit: x = 10 reads byte 1
                // shifted right by 7 - 2 = 5.
                if (mono) {
                    for (int x = 0; x < w; ++x)
                        o[x] = grey[(s[x >> 3] >> (7 - (x & 7))) & 1];
                } else {
                    for (int x = 0; x < w; ++x)
                        o[x] = grey[s[x]];
                }
            }
        });
    }
    return keepResult("GrayDIB", std::move(target));
}

DibHandle ExpandToTrueDIB(DibHandle dib) {
    const QImage source = pictureOf(dib, "ExpandToTrueDIB");
    if (source.isNull()) return 0;
    // A picture that is already true colour is copied, so the caller gets a new handle either way.
    if (source.format() == QImage::Format_BGR888) {
        QImage copy = copyPicture("ExpandToTrueDIB", source);
        return copy.isNull() ? 0 : keepResult("ExpandToTrueDIB", std::move(copy));
    }
    QImage target = trueColourOf("ExpandToTrueDIB", source);
    if (target.isNull()) return 0;
    return keepResult("ExpandToTrueDIB", std::move(target));
}

QImage InvertedPicture(const QImage& picture) {
    if (picture.isNull()) return {};
    const QImage::Format format = picture.format();
    const bool threeBytes = format == QImage::Format_BGR888 || format == QImage::Format_RGB888;
    const bool fourBytes = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    if (!threeBytes && !fourBytes) {
        // A format with no colour table that is not handled below is converted to RGB32, which the
        // next call takes in the four-byte branch.
        if (picture.colorCount() == 0)
            return InvertedPicture(picture.convertToFormat(QImage::Format_RGB32));
        // The copy shares its pixel indices with picture, and only the new colour table differs.
        QImage out = picture;
        QList<QRgb> table = picture.colorTable();
        for (QRgb& c : table)
            c ^= 0x00ffffffu;
        out.setColorTable(table);
        return out;
    }
    QImage out = newPicture("InvertedPicture", picture.width(), picture.height(), format);
    if (out.isNull()) return out;
    const qsizetype inStride = picture.bytesPerLine(), outStride = out.bytesPerLine();
    // Only the bytes of the pixels are inverted; the padding at the end of a row is not read.
    const std::size_t rowBytes = std::size_t(picture.width()) * (threeBytes ? 3 : 4);
    const uchar* inBits = picture.constBits();
    uchar* outBits = out.bits();
    forRowBands(picture.height(), inStride, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uchar* in = inBits + y * inStride;
            uchar* o = outBits + y * outStride;
            if (threeBytes) {
                for (std::size_t i = 0; i < rowBytes; ++i)
                    o[i] = uchar(~in[i]);
            } else {
                // In RGB32 and ARGB32 each pixel is one 32-bit value with alpha in its top byte,
                // so the mask below leaves alpha as it was.
                const auto* in32 = reinterpret_cast<const quint32*>(in);
                auto* o32 = reinterpret_cast<quint32*>(o);
                for (int x = 0; x < picture.width(); ++x)
                    o32[x] = in32[x] ^ 0x00ffffffu;
            }
        }
    });
    return out;
}

} // namespace imaging
