#pragma once

// What every decoder of ReadFileIntoDIB hands back: a picture in the pixel store, or the reason
// it could not make one (the text after "ReadFileIntoDIB FILE: " in ilerr.out).

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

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

} // namespace imaging::readers
