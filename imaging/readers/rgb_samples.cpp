/*
 * Turns decoded RGB, RGBA and grey-alpha samples into rows of 8-bit B, G, R bytes, with any alpha
 * blended onto white, and builds an ICC profile from H.273 colour codes. The row functions write
 * exactly three bytes per pixel into the caller's row. ProfileOfH273 fills an RgbCoding from the
 * xy values and the transfer code, then hands it to ProfileOfCoding.
 */
#include "rgb_samples.h"

#include "imaging/colour_profile.h"

#include <algorithm>

namespace imaging::readers {

namespace {

// A channel at opacity a (0..255) laid on white, to the nearest.
inline uchar onWhite(unsigned c, unsigned a) {
    // Adding 127 before dividing by 255 rounds to the nearest value: c 0 at a 128 gives (0 + 32385
    // + 127) / 255 = 127, a mid grey.
    return uchar((c * a + 255u * (255u - a) + 127u) / 255u);
}

} // namespace

void storeRgbRow(const uchar* samples, int bits, bool alpha, int width, uchar* bgr) {
    const int channels = alpha ? 4 : 3;
    if (bits == 8) {
        for (int x = 0; x < width; ++x, samples += channels, bgr += 3) {
            const unsigned a = alpha ? samples[3] : 255u;
            // Samples arrive as R, G, B but the store wants B, G, R, so the indices run backwards.
            bgr[0] = alpha ? onWhite(samples[2], a) : samples[2];
            bgr[1] = alpha ? onWhite(samples[1], a) : samples[1];
            bgr[2] = alpha ? onWhite(samples[0], a) : samples[0];
        }
        return;
    }
    // For 10 bits, maximum is 1023. A word of 512 becomes (130560 + 511) / 1023 = 128, and 1023
    // becomes 255. std::min holds words whose unused high bits are set to full scale.
    const unsigned maximum = (1u << bits) - 1u;
    const auto to8 = [maximum](const uchar* word) {
        const unsigned v = std::min(maximum, unsigned(word[0]) | unsigned(word[1]) << 8);
        return (v * 255u + maximum / 2u) / maximum;
    };
    // Each pixel spans 2 * channels bytes, with R, G, B and A words at offsets 0, 2, 4 and 6.
    // Opaque pixels pass through onWhite unchanged, because onWhite(c, 255) is c.
    for (int x = 0; x < width; ++x, samples += 2 * channels, bgr += 3) {
        const unsigned a = alpha ? to8(samples + 6) : 255u;
        bgr[0] = onWhite(to8(samples + 4), a);
        bgr[1] = onWhite(to8(samples + 2), a);
        bgr[2] = onWhite(to8(samples), a);
    }
}

void storeGreyAlphaRow(const uchar* samples, int width, uchar* bgr) {
    for (int x = 0; x < width; ++x, samples += 2, bgr += 3)
        bgr[0] = bgr[1] = bgr[2] = onWhite(samples[0], samples[1]);
}

QByteArray ProfileOfH273(int primaries, const float xy[8], int transfer) {
    // H.273: primaries 1 BT.709 (sRGB's), 2 unspecified; transfer 16 PQ, 18 HLG.
    if (primaries == 1 || primaries == 2 || transfer == 16 || transfer == 18) return {};
    // Beyond the early return, the primaries code is not consulted; the colours come only from the
    // eight xy values.
    RgbCoding coding;
    coding.redX = xy[0], coding.redY = xy[1];
    coding.greenX = xy[2], coding.greenY = xy[3];
    coding.blueX = xy[4], coding.blueY = xy[5];
    coding.whiteX = xy[6], coding.whiteY = xy[7];
    switch (transfer) {
    case 1:  // BT.709
    case 6:  // BT.601
    case 14: // BT.2020, 10 bits
    case 15: // BT.2020, 12 bits
        coding.transfer = RgbCoding::Transfer::Bt709;
        break;
    case 4:
        coding.transfer = RgbCoding::Transfer::Gamma22;
        break;
    case 5:
        coding.transfer = RgbCoding::Transfer::Gamma28;
        break;
    case 8:
        coding.transfer = RgbCoding::Transfer::Linear;
        break;
    default: // 13 sRGB, and the unspecified ones
        coding.transfer = RgbCoding::Transfer::Srgb;
        break;
    }
    return ProfileOfCoding(coding);
}

} // namespace imaging::readers
