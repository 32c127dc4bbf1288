#include "read_jxl.h"

#include "rgb_samples.h"

#include "imaging/picture_memory.h"
#include "imaging/routine_support.h"

#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace imaging::readers {

namespace {

struct DecoderDestroy {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
struct RunnerDestroy {
    void operator()(void* r) const { JxlThreadParallelRunnerDestroy(r); }
};

// Pixels of the colours the file was encoded from when libjxl can give them (the structured
// description of the original), else sRGB: libjxl converts XYB to either.
void chooseOutputColours(JxlDecoder* decoder, const JxlBasicInfo& info) {
    if (info.uses_original_profile) return; // the pixels are in the original's colours anyway
    JxlColorEncoding encoding{};
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                           &encoding) != JXL_DEC_SUCCESS)
        JxlColorEncodingSetToSRGB(&encoding, info.num_color_channels == 1);
    JxlDecoderSetPreferredColorProfile(decoder, &encoding);
}

QByteArray profileOfPixels(JxlDecoder* decoder) {
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0)
        return {};
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(icc.data()),
                                       size) != JXL_DEC_SUCCESS)
        return {};
    return icc;
}

// Where the decoded pixels go. Pictures without alpha are decoded straight into their rows (a
// true-colour picture in R, G, B order, turned into the store's B, G, R afterwards); pictures
// with alpha into samples that are then laid on white into the rows.
struct Output {
    QImage picture;
    std::vector<uchar> samples;
    bool grey = false;
    bool alpha = false;
};

// R, G, B rows turned into B, G, R in place, on all cores.
void swapRedAndBlue(QImage& picture) {
    uchar* bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const int width = picture.width();
    forRowBands(picture.height(), std::int64_t(width) * 6, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uchar* p = bits + y * stride;
            for (int x = 0; x < width; ++x, p += 3)
                std::swap(p[0], p[2]);
        }
    });
}

} // namespace

Decoded readJxl(const QByteArray& data) {
    const std::unique_ptr<JxlDecoder, DecoderDestroy> decoder(JxlDecoderCreate(nullptr));
    if (!decoder) return Decoded::fail(QStringLiteral("out of memory"));
    const std::unique_ptr<void, RunnerDestroy> runner(
        JxlThreadParallelRunnerCreate(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads()));
    if (runner) JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get());
    if (JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                     JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS)
        return Decoded::fail(QStringLiteral("cannot start the decoder"));
    // The whole file is the input; the input is left open, so that a decoder wanting more
    // says the file is cut short (closed, it reports a mere error).
    JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()),
                       size_t(data.size()));

    JxlBasicInfo info{};
    // Rows of the store are aligned on 4 bytes.
    JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 4};
    QByteArray profile;
    Output out;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO: {
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return Decoded::fail(QStringLiteral("invalid header"));
            if (QString error = checkDeclaredSize(info.xsize, info.ysize, 32); !error.isEmpty())
                return Decoded::fail(error);
            out.grey = info.num_color_channels == 1;
            out.alpha = info.alpha_bits > 0;
            format.num_channels = (out.grey ? 1 : 3) + (out.alpha ? 1 : 0);
            if (out.alpha) format.align = 0;
            // Turned by its orientation, a transposing one swaps the sides.
            const bool transposed = info.orientation >= JXL_ORIENT_TRANSPOSE;
            out.picture = allocatePixels(int(transposed ? info.ysize : info.xsize),
                                         int(transposed ? info.xsize : info.ysize),
                                         out.grey && !out.alpha ? QImage::Format_Indexed8
                                                                : QImage::Format_BGR888);
            if (out.picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
            break;
        }
        case JXL_DEC_COLOR_ENCODING:
            chooseOutputColours(decoder.get(), info);
            profile = profileOfPixels(decoder.get());
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t size = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) != JXL_DEC_SUCCESS)
                return Decoded::fail(QStringLiteral("unexpected output layout"));
            uchar* buffer = out.picture.bits();
            if (out.alpha) {
                try {
                    out.samples.resize(size);
                } catch (const std::bad_alloc&) {
                    return Decoded::fail(QStringLiteral("out of memory"));
                }
                buffer = out.samples.data();
            } else if (size != size_t(out.picture.sizeInBytes())) {
                return Decoded::fail(QStringLiteral("unexpected output layout"));
            }
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, buffer, size) !=
                JXL_DEC_SUCCESS)
                return Decoded::fail(QStringLiteral("unexpected output layout"));
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame; an animation's others are not decoded.
            QImage& picture = out.picture;
            if (out.alpha) {
                const int width = picture.width();
                const std::size_t rowBytes = std::size_t(width) * format.num_channels;
                for (int y = 0; y < picture.height(); ++y) {
                    const uchar* row = out.samples.data() + rowBytes * std::size_t(y);
                    if (out.grey)
                        storeGreyAlphaRow(row, width, picture.scanLine(y));
                    else
                        storeRgbRow(row, 8, true, width, picture.scanLine(y));
                }
            } else if (out.grey) {
                picture.setColorTable(greyPalette());
            } else {
                swapRedAndBlue(picture);
            }
            Decoded decoded = Decoded::ok(std::move(picture));
            decoded.colourProfile = std::move(profile);
            return decoded;
        }
        case JXL_DEC_NEED_MORE_INPUT:
            return Decoded::fail(QStringLiteral("the file ends before its last rows"));
        case JXL_DEC_SUCCESS:
            return Decoded::fail(QStringLiteral("no picture in the file"));
        case JXL_DEC_ERROR:
        default:
            return Decoded::fail(QStringLiteral("damaged JPEG XL data"));
        }
    }
}

} // namespace imaging::readers
