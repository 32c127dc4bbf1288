#include "read_magick.h"

#include "imaging/pixel_store.h"

#include <Magick++.h>

#include <cstring>
#include <mutex>

namespace imaging::readers {

namespace {

// GraphicsMagick is initialised once per process, with its limits: it holds 8 bytes per pixel
// (16-bit quantum), so 1 GiB of cache is 128 M pixels; no disk cache.
void initialiseMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        const MagickLib::magick_int64_t gib = kMaxPictureBytes;
        MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, gib);
        MagickLib::SetMagickResourceLimit(MagickLib::MapResource, gib);
        MagickLib::SetMagickResourceLimit(MagickLib::DiskResource, 0);
        MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, gib / 8);
        MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, 1 << 24);
        MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, 1 << 24);
        MagickLib::SetMagickResourceLimit(MagickLib::ReadResource, gib);
    });
}

// GraphicsMagick's own reduction of its 16-bit quantum to 8 bits: scaled and truncated.
uchar to8(Magick::Quantum q) {
    return uchar(unsigned(q) / 257u);
}

Decoded convert(Magick::Image& img) {
    const unsigned w = img.columns(), h = img.rows();
    if (QString error = checkDeclaredSize(w, h, 24); !error.isEmpty()) return Decoded::fail(error);
    if (img.classType() == Magick::PseudoClass && img.colorMapSize() >= 1 &&
        img.colorMapSize() <= 256) {
        const unsigned count = img.colorMapSize();
        QVector<QRgb> palette(static_cast<qsizetype>(count));
        for (unsigned i = 0; i < count; ++i) {
            const Magick::Color c = img.colorMap(i);
            palette[int(i)] =
                qRgb(to8(c.redQuantum()), to8(c.greenQuantum()), to8(c.blueQuantum()));
        }
        QImage indexed = allocatePicture(int(w), int(h), QImage::Format_Indexed8);
        if (indexed.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
        for (unsigned y = 0; y < h; ++y) {
            img.getConstPixels(0, int(y), w, 1);
            const Magick::IndexPacket* indexes = img.getConstIndexes();
            if (!indexes)
                return Decoded::fail(QStringLiteral("no colour indexes at row %1").arg(y));
            uchar* dst = indexed.scanLine(int(y));
            for (unsigned x = 0; x < w; ++x)
                dst[x] = uchar(std::min<unsigned>(indexes[x], 255));
        }
        return Decoded::ok(finishPalettePicture(indexed, palette));
    }
    QImage image = allocatePicture(int(w), int(h), QImage::Format_BGR888);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    for (unsigned y = 0; y < h; ++y)
        img.write(0, int(y), w, 1, "BGR", Magick::CharPixel, image.scanLine(int(y)));
    return Decoded::ok(image);
}

} // namespace

Decoded readWithMagick(const QByteArray& data, const char* coder) {
    initialiseMagick();
    try {
        Magick::Blob blob(data.constData(), size_t(data.size()));
        Magick::Image img;
        img.quiet(true);
        // The first picture only. PhotoCD numbers its resolutions as sub-images instead: 3 is
        // the base resolution, 768 x 512.
        const bool photoCd = std::strcmp(coder, "PCD") == 0;
        img.subImage(photoCd ? 3 : 0);
        img.subRange(1);
        img.magick(coder);
        img.read(blob);
        return convert(img);
    } catch (const Magick::Exception& e) {
        QString reason = QString::fromLocal8Bit(e.what());
        if (reason.isEmpty()) reason = QStringLiteral("GraphicsMagick cannot decode it");
        return Decoded::fail(reason);
    } catch (const std::bad_alloc&) {
        return Decoded::fail(QStringLiteral("out of memory"));
    }
}

} // namespace imaging::readers
