#pragma once

// What every decoder of ReadFileIntoDIB hands back: a picture in the pixel store, or the reason
// it could not make one (the text after "ReadFileIntoDIB FILE: " in ilerr.out).

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace imaging::readers {

struct Decoded {
    QImage image;         // in the pixel store (dib.h) when error is empty
    QString error;        // non-empty on failure
    QStringList warnings; // what the decoder recovered from (damaged data), for ilerr.out
    // The ICC profile the file gives its colours in, when it is not sRGB's: ReadFileIntoDIB
    // converts the picture to sRGB through it (colour_profile.h).
    QByteArray colourProfile;

    static Decoded fail(QString reason) { return {QImage(), std::move(reason), {}, {}}; }
    static Decoded ok(QImage picture) { return {std::move(picture), QString(), {}, {}}; }
};

// Refuses a declared size whose pixels need more than kMaxPictureBytes, before anything is
// allocated: the reason, or an empty string when the size is acceptable.
QString checkDeclaredSize(std::int64_t width, std::int64_t height, int bitsPerPixel);

// Makes a palette picture from 8-bit indices: Format_Mono when the palette has at most two
// entries, else Format_Indexed8. Indices beyond the palette are clamped to its last entry, unless
// the caller has done so (indicesChecked).
QImage finishPalettePicture(QImage indexed8, QVector<QRgb> palette, bool indicesChecked = false);

// A 256-level grey palette.
QVector<QRgb> greyPalette(int levels = 256);

// A colour sample laid on white by its alpha (255 opaque) as GraphicsMagick composites it, at 16
// bits and truncated back to 8: the readers that took over its formats give the same pixels.
inline uchar onWhiteAsGraphicsMagick(unsigned colour, unsigned alpha) {
    const std::uint64_t a = alpha * 257u;
    return uchar((colour * 257u * a + 65535u * (65535u - a) + 32767u) / 65535u / 257u);
}

} // namespace imaging::readers
