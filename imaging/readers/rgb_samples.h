#pragma once

// What the readers of HEIF, AVIF and JPEG XL share: interleaved RGB samples of 8 to 16 bits
// brought into the store's rows, and the colours of a coding given by its ITU-T H.273 codes.

#include <QByteArray>
#include <QtGlobal>

namespace imaging::readers {

// One row of interleaved R, G, B (and A when `alpha`) samples: 8-bit bytes when bits is 8, else
// 16-bit little-endian words with `bits` significant bits (10, 12, 16), brought to 8 bits to the
// nearest, transparency laid on white, written as the store's B, G, R bytes.
void storeRgbRow(const uchar* samples, int bits, bool alpha, int width, uchar* bgr);

// One row of 8-bit grey and alpha pairs, laid on white, written as the store's B, G, R bytes.
void storeGreyAlphaRow(const uchar* samples, int width, uchar* bgr);

// The ICC profile of a coding's H.273 colour primaries (with their xy values: red, green, blue,
// white) and transfer characteristics; empty when its colours are sRGB's (BT.709 or unspecified
// primaries with a transfer of standard dynamic range), or when the transfer is one of high
// dynamic range (PQ, HLG), which is left as it is.
QByteArray ProfileOfH273(int primaries, const float xy[8], int transfer);

} // namespace imaging::readers
