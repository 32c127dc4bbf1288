// The GraphicsMagick decoder, built as the module lumbrado-magick.so (see magick_module.h).
#include "magick_module.h"

#include <Magick++.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

using imaging::readers::MagickRequest;
using imaging::readers::MagickResult;

// GraphicsMagick hands some formats it recognises by content to outside programs through the
// shell (its "delegates": ilbmtoppm and the like) and may fetch URLs: a picture file must never
// make this process run a program or reach the network. Only its own file reads and writes pass.
MagickPassFail refuseProgramsAndUrls(const MagickLib::ConfirmAccessMode mode, const char* /*path*/,
                                     MagickLib::ExceptionInfo* /*exception*/) {
    return mode == MagickLib::FileReadConfirmAccessMode ||
                   mode == MagickLib::FileWriteConfirmAccessMode
               ? MagickPass
               : MagickFail;
}

// GraphicsMagick is initialised once per process, with its limits: it holds 8 bytes per pixel
// (16-bit quantum), so 1 GiB of cache is 128 M pixels; no disk cache. It installs no signal
// handlers: the program that loads this module keeps its own (lumbrado ends on SIGTERM as on
// "Quitter"; GraphicsMagick's would print a message and exit with the signal's number).
void initialiseMagick(std::int64_t maxBytes) {
    static std::once_flag once;
    std::call_once(once, [maxBytes] {
        MagickLib::ExceptionInfo exception;
        MagickLib::GetExceptionInfo(&exception);
        MagickLib::InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
        MagickLib::DestroyExceptionInfo(&exception);
        MagickLib::MagickSetConfirmAccessHandler(refuseProgramsAndUrls);
        const MagickLib::magick_int64_t limit = maxBytes;
        MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, limit);
        MagickLib::SetMagickResourceLimit(MagickLib::MapResource, limit);
        MagickLib::SetMagickResourceLimit(MagickLib::DiskResource, 0);
        MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, limit / 8);
        MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, 1 << 24);
        MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, 1 << 24);
        MagickLib::SetMagickResourceLimit(MagickLib::ReadResource, limit);
    });
}

// GraphicsMagick's own reduction of its 16-bit quantum to 8 bits: scaled and truncated.
uchar to8(Magick::Quantum q) {
    return uchar(unsigned(q) / 257u);
}

// Rows of a picture with transparency (a Targa's alpha, a TIFF's extra sample) composited over a
// white page, band by band: a page as big as the picture would hold 8 more bytes per pixel.
constexpr unsigned kBandRows = 64;

void writeOnWhite(Magick::Image& img, QImage& out) {
    const unsigned w = img.columns(), h = img.rows();
    for (unsigned top = 0; top < h; top += kBandRows) {
        const unsigned rows = std::min(kBandRows, h - top);
        Magick::Image band = img;
        band.crop(Magick::Geometry(w, rows, 0, int(top)));
        Magick::Image page(Magick::Geometry(w, rows), Magick::Color("white"));
        page.composite(band, 0, 0, Magick::OverCompositeOp);
        for (unsigned y = 0; y < rows; ++y)
            page.write(0, int(y), w, 1, "BGR", Magick::CharPixel, out.scanLine(int(top + y)));
    }
}

void convert(const MagickRequest& request, Magick::Image& img, MagickResult& result) {
    const unsigned w = img.columns(), h = img.rows();
    result.error = request.checkDeclaredSize(w, h, 24);
    if (!result.error.isEmpty()) return;
    const bool indexed = img.classType() == Magick::PseudoClass && img.colorMapSize() >= 1 &&
                         img.colorMapSize() <= 256;
    result.image =
        request.allocate(int(w), int(h), indexed ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    if (result.image.isNull()) {
        result.error = QStringLiteral("out of memory");
        return;
    }
    if (!indexed) {
        if (img.matte()) {
            writeOnWhite(img, result.image);
            return;
        }
        for (unsigned y = 0; y < h; ++y)
            img.write(0, int(y), w, 1, "BGR", Magick::CharPixel, result.image.scanLine(int(y)));
        return;
    }
    const unsigned count = img.colorMapSize();
    result.palette.resize(qsizetype(count));
    for (unsigned i = 0; i < count; ++i) {
        const Magick::Color c = img.colorMap(i);
        result.palette[int(i)] =
            qRgb(to8(c.redQuantum()), to8(c.greenQuantum()), to8(c.blueQuantum()));
    }
    // A palette picture's transparency (GIF's transparent colour) lies in its pixels: each entry
    // takes the largest opacity of its pixels and is laid on white by it.
    std::vector<unsigned> opacity(256, 0);
    for (unsigned y = 0; y < h; ++y) {
        const Magick::PixelPacket* pixels = img.getConstPixels(0, int(y), w, 1);
        const Magick::IndexPacket* indexes = img.getConstIndexes();
        if (!indexes || !pixels) {
            result.error = QStringLiteral("no colour indexes at row %1").arg(y);
            return;
        }
        uchar* dst = result.image.scanLine(int(y));
        for (unsigned x = 0; x < w; ++x) {
            dst[x] = uchar(std::min<unsigned>(indexes[x], 255));
            if (img.matte())
                opacity[dst[x]] = std::max<unsigned>(opacity[dst[x]], pixels[x].opacity);
        }
    }
    for (unsigned i = 0; i < count && i < 256; ++i) {
        if (opacity[i] == 0) continue;
        const unsigned a = 255 - to8(Magick::Quantum(opacity[i])); // 255 opaque
        const QRgb c = result.palette[int(i)];
        const auto onWhite = [a](int v) { return int((v * a + 255 * (255 - a) + 127) / 255); };
        result.palette[int(i)] = qRgb(onWhite(qRed(c)), onWhite(qGreen(c)), onWhite(qBlue(c)));
    }
}

// Decodes the file's bytes in place, as Magick++'s read of a Blob does but without its copy of
// them, then lets them go: while GraphicsMagick holds the picture at 8 bytes per pixel, the file
// (as big as the picture for the uncompressed formats) does not stay beside it.
void readFromMemory(Magick::Image& img, QByteArray& data) {
    MagickLib::ExceptionInfo exception;
    MagickLib::GetExceptionInfo(&exception);
    struct ExceptionEnd {
        MagickLib::ExceptionInfo& e;
        ~ExceptionEnd() { MagickLib::DestroyExceptionInfo(&e); }
    } end{exception};
    MagickLib::Image* decoded =
        MagickLib::BlobToImage(img.imageInfo(), data.constData(), size_t(data.size()), &exception);
    data = QByteArray();
    if (decoded) img.replaceImage(decoded);
    Magick::throwException(exception, img.quiet());
    if (!decoded) throw Magick::ErrorCorruptImage("GraphicsMagick cannot decode it");
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
lumbradoReadWithMagick(const MagickRequest& request, MagickResult& result) {
    initialiseMagick(request.maxPictureBytes);
    try {
        Magick::Image img;
        img.quiet(true);
        // The first picture only. PhotoCD numbers its resolutions as sub-images instead: 3 is
        // the base resolution, 768 x 512.
        const bool photoCd = std::strcmp(request.coder, "PCD") == 0;
        img.subImage(photoCd ? 3 : 0);
        img.subRange(1);
        img.magick(request.coder);
        readFromMemory(img, *request.data);
        // CMYK pages (16-bit separated TIFF among them) are brought to RGB, as libtiff does;
        // written out as they are, their ink values would be read as colours.
        if (img.colorSpace() == Magick::CMYKColorspace) img.colorSpace(Magick::RGBColorspace);
        // A 32-bit Sun raster's fourth byte is padding, though GraphicsMagick reads it as alpha.
        if (std::strcmp(request.coder, "SUN") == 0) img.matte(false);
        convert(request, img, result);
    } catch (const Magick::Exception& e) {
        result.error = QString::fromLocal8Bit(e.what());
        if (result.error.isEmpty())
            result.error = QStringLiteral("GraphicsMagick cannot decode it");
    } catch (const std::bad_alloc&) {
        result.error = QStringLiteral("out of memory");
    }
    if (!result.error.isEmpty()) result = MagickResult{{}, {}, result.error};
}
