/*
 * Decodes an AVIF buffer with libavif in three stages. First the container is parsed, and its
 * declared size is checked against the store's limits before any pixel is decoded. Then the
 * primary frame is decoded, and its YUV planes are converted into a temporary buffer of
 * interleaved RGB or RGBA samples, 8 or 16 bits wide. Those rows are packed in parallel bands into
 * a BGR888 picture, which is then turned and mirrored as the container's boxes say. The colour
 * profile comes from the decoded image's ICC data or from its primaries and transfer code points.
 */
#include "read_avif.h"

#include "orientation.h"
#include "rgb_samples.h"

#include "imaging/picture_memory.h"
#include "imaging/routine_support.h"

#include <avif/avif.h>

#include <memory>
#include <vector>

namespace imaging::readers {

namespace {

// Lets the unique_ptr in readAvif destroy the decoder on every early return.
struct DecoderDestroy {
    void operator()(avifDecoder* d) const { avifDecoderDestroy(d); }
};

// Builds the failure reason from libavif's text for the result code, adding the decoder's
// diagnostic when it holds one. Conversion failures pass a null decoder, so only the code's text
// is used.
QString reasonOf(avifResult result, const avifDecoder* decoder) {
    QString reason = QString::fromUtf8(avifResultToString(result));
    if (decoder != nullptr && decoder->diag.error[0] != '\0')
        reason += QStringLiteral(": ") + QString::fromUtf8(decoder->diag.error);
    return reason;
}

// The picture turned as the rotation box (anticlockwise quarter turns) says, then mirrored as
// the mirror box says (0: top and bottom exchanged, 1: left and right).
QImage transformed(QImage picture, const avifImage* image) {
    if (image->transformFlags & AVIF_TRANSFORM_IROT) {
        // angle & 3 keeps the index within the four entries. For example, angle 1 (one
        // anticlockwise quarter turn) becomes orientation 8, and angle 2 becomes 3.
        static constexpr int byQuarterTurns[] = {1, 8, 3, 6}; // the EXIF orientations
        picture = uprightPicture(picture, byQuarterTurns[image->irot.angle & 3]);
        // A null picture here means the turned copy could not be made; readAvif reports it as out
        // of memory.
        if (picture.isNull()) return picture;
    }
    // Mode 0 becomes orientation 4 (a vertical flip), and any other mode becomes 2 (a horizontal
    // flip).
    if (image->transformFlags & AVIF_TRANSFORM_IMIR)
        picture = uprightPicture(picture, image->imir.mode == 0 ? 4 : 2);
    return picture;
}

QByteArray colourProfileOf(const avifImage* image) {
    if (image->icc.size > 0)
        return QByteArray(reinterpret_cast<const char*>(image->icc.data),
                          qsizetype(image->icc.size));
    // These are the chromaticities of red, green, blue and white as x,y pairs, passed along with
    // the primaries and transfer code points.
    float xy[8] = {};
    avifColorPrimariesGetValues(image->colorPrimaries, xy);
    return ProfileOfH273(int(image->colorPrimaries), xy, int(image->transferCharacteristics));
}

} // namespace

Decoded readAvif(const QByteArray& data) {
    const std::unique_ptr<avifDecoder, DecoderDestroy> decoder(avifDecoderCreate());
    if (!decoder) return Decoded::fail(QStringLiteral("out of memory"));
    decoder->maxThreads = 2;
    avifResult result = avifDecoderSetIOMemory(
        decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    if (result != AVIF_RESULT_OK) return Decoded::fail(reasonOf(result, decoder.get()));
    // Parsing reads only the container, so decoder->image already holds width and height but no
    // pixels. That is why the size check can come before the costly decode, assuming 32 bits per
    // pixel.
    result = avifDecoderParse(decoder.get());
    if (result != AVIF_RESULT_OK) return Decoded::fail(reasonOf(result, decoder.get()));
    const avifImage* image = decoder->image;
    if (QString error = checkDeclaredSize(image->width, image->height, 32); !error.isEmpty())
        return Decoded::fail(error);
    // This decodes the first frame. The image pointer is read again from the decoder once the
    // frame has been decoded.
    result = avifDecoderNextImage(decoder.get());
    if (result != AVIF_RESULT_OK) return Decoded::fail(reasonOf(result, decoder.get()));
    image = decoder->image;

    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    const bool alpha = image->alphaPlane != nullptr;
    rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    // Deeper samples are kept at their own depth in 16-bit words. For a 10-bit RGBA picture 100
    // pixels wide, rowBytes is 100 * 4 * 2 = 800.
    rgb.depth = image->depth > 8 ? image->depth : 8;
    const int channels = alpha ? 4 : 3;
    const std::size_t rowBytes = std::size_t(rgb.width) * channels * (rgb.depth > 8 ? 2 : 1);
    std::vector<uchar> samples;
    // rowBytes * height can be very large, so a failed allocation becomes a failed decode instead
    // of an exception.
    try {
        samples.resize(rowBytes * rgb.height);
    } catch (const std::bad_alloc&) {
        return Decoded::fail(QStringLiteral("out of memory"));
    }
    rgb.pixels = samples.data();
    rgb.rowBytes = uint32_t(rowBytes);
    result = avifImageYUVToRGB(image, &rgb);
    if (result != AVIF_RESULT_OK) return Decoded::fail(reasonOf(result, nullptr));

    // allocatePixels yields a null image when the store cannot provide the pixels.
    QImage picture = allocatePixels(int(rgb.width), int(rgb.height), QImage::Format_BGR888);
    if (picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    uchar* rows = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    // Each band writes only its own rows of the picture from the matching rows of samples, so
    // bands never touch the same memory.
    forRowBands(picture.height(), std::int64_t(picture.width()) * 6, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            storeRgbRow(samples.data() + rowBytes * std::size_t(y), int(rgb.depth), alpha,
                        picture.width(), rows + y * stride);
    });
    // The sample buffer is released before the turned copy is made, so the two are never held at
    // once.
    samples = {};
    picture = transformed(std::move(picture), image);
    if (picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    Decoded decoded = Decoded::ok(std::move(picture));
    // The decoder is still alive here, so image's ICC data and code points are valid.
    decoded.colourProfile = colourProfileOf(image);
    return decoded;
}

} // namespace imaging::readers
