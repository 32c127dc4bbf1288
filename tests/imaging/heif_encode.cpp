/*
 * Converts the picture to RGB888, copies it row by row into a libheif interleaved plane, encodes
 * it with the context's HEVC encoder and collects the written file in a QByteArray through a
 * writer callback. Each allocated resource is released at the end whichever step fails, and a
 * failure at any step leaves the returned array empty.
 */
#include "heif_encode.h"

#include <libheif/heif.h>

#include <cstring>

namespace iotest {

QByteArray encodeHeif(const QImage& picture, int orientation, bool displayP3) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    QByteArray file;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // The three calls are chained with &&, so the first failing call skips the rest and control
    // drops to the release code with only what was already allocated.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
            heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB, &image)
                .code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code ==
            heif_error_Ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Rows are copied one at a time because libheif's stride and QImage's 4-byte-aligned scan
        // lines can differ; for width 37 only 111 bytes per row are pixels, while the QImage row
        // is 112 bytes.
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_encoding_options* options = heif_encoding_options_alloc();
        // The orientation is cast without a range check and passed straight to libheif.
        options->image_orientation = heif_orientation(orientation);
        heif_color_profile_nclx* nclx = nullptr;
        if (displayP3) {
            nclx = heif_nclx_color_profile_alloc();
            heif_nclx_color_profile_set_color_primaries(nclx, 12);
            heif_nclx_color_profile_set_transfer_characteristics(nclx, 13);
            heif_nclx_color_profile_set_matrix_coefficients(nclx, 6);
            nclx->full_range_flag = 1;
            // The picture's own colours and those it is coded in: libheif writes the first.
            heif_image_set_nclx_color_profile(image, nclx);
            options->output_nclx_profile = nclx;
            options->macOS_compatibility_workaround_no_nclx_profile = 0;
        }
        heif_writer writer{};
        writer.writer_api_version = 1;
        // A captureless lambda converts to the plain function pointer the struct needs; `into` is
        // the &file given to heif_context_write, so each chunk libheif emits is appended in order.
        writer.write = [](heif_context*, const void* data, size_t size, void* into) {
            static_cast<QByteArray*>(into)->append(static_cast<const char*>(data), qsizetype(size));
            return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
        };
        // Nothing is written unless encoding succeeded, so `file` stays empty on failure.
        if (heif_context_encode_image(context, image, encoder, options, nullptr).code ==
            heif_error_Ok)
            heif_context_write(context, &writer, &file);
        heif_encoding_options_free(options);
        // Freed only after the write, since both the image and `options` were given this profile.
        if (nclx) heif_nclx_color_profile_free(nclx);
    }
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return file;
}

} // namespace iotest
