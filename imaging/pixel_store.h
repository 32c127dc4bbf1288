#pragma once

// Conventions of the pixel store (see dib.h) shared by the readers, the writers and the routines.

#include <QImage>

#include <cstddef>

namespace imaging {

// Pictures whose pixels would need more than this are refused before any allocation. Fuzzing
// builds lower it, so that each input runs in a fraction of a second under AddressSanitizer; the
// checks against it are the same.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t(64) << 20;
#else
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t(1) << 30;
#endif

// True when a width x height picture at bitsPerPixel stays within kMaxPictureBytes.
bool pictureSizeAllowed(std::int64_t width, std::int64_t height, int bitsPerPixel);

bool isPalettePicture(const QImage& image);

// Bits per pixel of the DIB a picture is written as: 1, 4 or 8 from the palette size, else 24.
int dibBitsPerPixel(const QImage& image);

// A colour with opacity laid on white, each channel rounded to the nearest: the rule every
// reader and FlattenedOnWhite lay transparency by.
QRgb OnWhite(QRgb colour);

// Brings any QImage into the pixel store: Mono and Indexed8 keep their palette (made opaque),
// every other format becomes BGR888 with alpha dropped. A null image stays null.
QImage toPixelStore(const QImage& image);

} // namespace imaging
