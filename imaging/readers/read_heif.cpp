/*
 * Decodes the primary picture of a HEIF file held in memory into an 8-bit BGR888 picture with
 * libheif, then attaches its colour description. The bytes are read in place into a context, the
 * primary handle gives the declared size, alpha flag and luma depth, and those choose an
 * interleaved RGB layout for decoding. The decoded plane is checked against that layout and then
 * converted row band by row band into the picture. Each libheif object is owned by a unique_ptr
 * with a matching deleter, so every early return releases whatever was already allocated.
 */
#include "read_heif.h"

#include "rgb_samples.h"

#include "imaging/picture_memory.h"
#include "imaging/routine_support.h"

#include <libheif/heif.h>

#include <memory>
#include <mutex>

namespace imaging::readers {

namespace {

// Deleters that let unique_ptr call libheif's own free or release function for each object type.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* n) const { heif_nclx_color_profile_free(n); }
};

// Falls back to fixed text when libheif gives an error with no message.
QString reasonOf(const heif_error& error) {
    return QString::fromUtf8(error.message ? error.message : "cannot decode the file");
}

// The colours the primary picture is given in, when they are not sRGB's.
QByteArray colourProfileOf(const heif_image_handle* handle) {
    // Both raw-ICC kinds are copied byte for byte; nclx gives code points and chromaticities to
    // build a profile from; any other kind gives no profile.
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        // A profile size of 0 leaves the array empty, so the copy call below is skipped.
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)),
                       Qt::Uninitialized);
        if (icc.isEmpty() ||
            heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    case heif_color_profile_type_nclx: {
        // libheif may hand over the profile with an error (unknown primaries): it is freed
        // either way.
        heif_color_profile_nclx* raw = nullptr;
        const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &raw);
        const std::unique_ptr<heif_color_profile_nclx, NclxFree> nclx(raw);
        if (error.code != heif_error_Ok || !nclx) return {};
        // Order matters: red, green, blue, then white, each as x followed by y.
        const float xy[8] = {nclx->color_primary_red_x,   nclx->color_primary_red_y,
                             nclx->color_primary_green_x, nclx->color_primary_green_y,
                             nclx->color_primary_blue_x,  nclx->color_primary_blue_y,
                             nclx->color_primary_white_x, nclx->color_primary_white_y};
        return ProfileOfH273(int(nclx->color_primaries), xy, int(nclx->transfer_characteristics));
    }
    default:
        return {};
    }
}

} // namespace

Decoded readHeif(const QByteArray& data) {
    static std::once_flag initialised;
    // call_once runs heif_init exactly once even when several threads decode at the same moment.
    std::call_once(initialised, [] { heif_init(nullptr); });
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) return Decoded::fail(QStringLiteral("out of memory"));
    // Without a copy, libheif reads straight from data's buffer, which stays alive because context
    // is destroyed before this function returns.
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), data.constData(),
                                                                  size_t(data.size()), nullptr);
    if (error.code != heif_error_Ok) return Decoded::fail(reasonOf(error));
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok) return Decoded::fail(reasonOf(error));
    // The handle is owned only once the call has succeeded, so a failure never frees a pointer
    // that was never set.
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);

    const int declaredWidth = heif_image_handle_get_width(handle.get());
    const int declaredHeight = heif_image_handle_get_height(handle.get());
    // The declared size is refused before any pixel memory is spent on decoding.
    if (QString error = checkDeclaredSize(declaredWidth, declaredHeight, 32); !error.isEmpty())
        return Decoded::fail(error);
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    // More than 8 luma bits selects 16-bit little-endian samples per channel; for example, a
    // 10-bit picture with alpha decodes as RRGGBBAA_LE, which is 8 bytes per pixel.
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle.get()) > 8;
    const heif_chroma chroma =
        deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
             : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);

    // The rotation and mirror boxes are applied while decoding.
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(
        heif_decoding_options_alloc());
    options->ignore_transformations = 0;
    heif_image* rawImage = nullptr;
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, chroma, options.get());
    if (error.code != heif_error_Ok) return Decoded::fail(reasonOf(error));
    const std::unique_ptr<heif_image, ImageRelease> image(rawImage);

    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The size is read from the decoded image, because that is the plane the loop reads.
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    // For deep output this is the sample range, such as 10 or 12; an 8-bit picture always uses 8.
    const int bits =
        deep ? heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) : 8;
    // The stride must hold one full row. For example, a deep 100-pixel-wide picture with alpha
    // needs at least 100 × 4 × 2 = 800 bytes.
    if (plane == nullptr || width <= 0 || height <= 0 || bits < 8 || bits > 16 ||
        stride < width * (alpha ? 4 : 3) * (deep ? 2 : 1))
        return Decoded::fail(QStringLiteral("unexpected output layout"));
    QImage picture = allocatePixels(width, height, QImage::Format_BGR888);
    if (picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    uchar* rows = picture.bits();
    const qsizetype rowBytes = picture.bytesPerLine();
    // Each band converts only rows y0 up to y1, reading from the plane at its own stride and
    // writing to the picture at its own row length.
    forRowBands(height, std::int64_t(width) * 6, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            storeRgbRow(plane + qsizetype(y) * stride, deep ? bits : 8, alpha, width,
                        rows + y * rowBytes);
    });
    Decoded result = Decoded::ok(std::move(picture));
    // The profile comes from the handle, not the decoded pixels; when it is empty, the colours are
    // left as decoded.
    result.colourProfile = colourProfileOf(handle.get());
    return result;
}

} // namespace imaging::readers
