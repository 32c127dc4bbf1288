#include "read_jxl.h"

#include "rgb_samples.h"

#include "imaging/picture_memory.h"

#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>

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
    JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QByteArray profile;
    std::vector<uchar> samples;
    int width = 0, height = 0;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO: {
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return Decoded::fail(QStringLiteral("invalid header"));
            if (QString error = checkDeclaredSize(info.xsize, info.ysize, 32); !error.isEmpty())
                return Decoded::fail(error);
            // Turned by its orientation, a transposing one swaps the sides.
            const bool transposed = info.orientation >= JXL_ORIENT_TRANSPOSE;
            width = int(transposed ? info.ysize : info.xsize);
            height = int(transposed ? info.xsize : info.ysize);
            const bool grey = info.num_color_channels == 1;
            const bool alpha = info.alpha_bits > 0;
            format.num_channels = (grey ? 1 : 3) + (alpha ? 1 : 0);
            break;
        }
        case JXL_DEC_COLOR_ENCODING:
            chooseOutputColours(decoder.get(), info);
            profile = profileOfPixels(decoder.get());
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t size = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) != JXL_DEC_SUCCESS ||
                size != std::size_t(width) * format.num_channels * std::size_t(height))
                return Decoded::fail(QStringLiteral("unexpected output layout"));
            try {
                samples.resize(size);
            } catch (const std::bad_alloc&) {
                return Decoded::fail(QStringLiteral("out of memory"));
            }
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, samples.data(), size) !=
                JXL_DEC_SUCCESS)
                return Decoded::fail(QStringLiteral("unexpected output layout"));
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame; an animation's others are not decoded.
            const bool grey = format.num_channels <= 2;
            const bool alpha = format.num_channels == 2 || format.num_channels == 4;
            QImage picture = allocatePixels(
                width, height, grey && !alpha ? QImage::Format_Indexed8 : QImage::Format_BGR888);
            if (picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
            const std::size_t rowBytes = std::size_t(width) * format.num_channels;
            std::vector<uchar> rgb(grey && alpha ? std::size_t(width) * 4 : 0);
            for (int y = 0; y < height; ++y) {
                const uchar* row = samples.data() + rowBytes * std::size_t(y);
                if (grey && !alpha) {
                    std::copy(row, row + width, picture.scanLine(y));
                } else if (grey) {
                    for (int x = 0; x < width; ++x)
                        rgb[4 * x] = rgb[4 * x + 1] = rgb[4 * x + 2] = row[2 * x],
                                rgb[4 * x + 3] = row[2 * x + 1];
                    storeRgbRow(rgb.data(), 8, true, width, picture.scanLine(y));
                } else {
                    storeRgbRow(row, 8, alpha, width, picture.scanLine(y));
                }
            }
            if (grey && !alpha) picture.setColorTable(greyPalette());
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
