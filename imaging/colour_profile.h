#pragma once

// The pictures of the pixel store are sRGB, whatever they were read from. A file that describes
// its colours otherwise (an embedded ICC profile: Display P3 from phones, Adobe RGB from many
// cameras; or the primaries of a HEIF, AVIF or JPEG XL coding) has its pixels converted to sRGB
// as it is read, with lcms2.
//
// The rendering intent is relative colorimetric, without black-point compensation: colours that
// sRGB holds keep their exact values (the file's white becomes sRGB's white), colours outside it
// are clipped to its gamut. It is the intent browsers and viewers show photos with, and the only
// one the matrix-and-curves profiles of phones and cameras define: asked for perceptual, lcms2
// falls back to it for them. A picture without a profile, or with one that describes sRGB (its
// transform moves no colour of a test grid by more than one level, the rounding by which the sRGB
// profiles of cameras and programs differ), is left byte for byte as it was read.
//
// Each profile's transform is built once and kept for the next pictures (eight at most); the
// pixels are converted on all cores.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace imaging {

// The primaries and white point of an RGB coding in CIE xy, and its transfer function: what a
// HEIF, AVIF or JPEG XL file gives instead of an ICC profile.
struct RgbCoding {
    double redX = 0.64, redY = 0.33;
    double greenX = 0.30, greenY = 0.60;
    double blueX = 0.15, blueY = 0.06;
    double whiteX = 0.3127, whiteY = 0.3290;
    enum class Transfer { Srgb, Bt709, Gamma22, Gamma28, Linear };
    Transfer transfer = Transfer::Srgb;
};

// A matrix-and-curves ICC profile of the coding; empty when it cannot be made.
QByteArray ProfileOfCoding(const RgbCoding& coding);

// Converts a picture of the pixel store from the profile's colours to sRGB, where it lies: the
// pixels of a true-colour picture (an RGB profile), the palette of a palette picture (an RGB or a
// grey profile). An empty reason when the colours are sRGB now (also when there was nothing to
// convert); otherwise the reason the profile cannot be used (damaged, or of another colour
// space), and the picture is as it was.
QString ConvertToSrgb(QImage& picture, const QByteArray& iccProfile);

// Rows of 8-bit CMYK samples (four a pixel; inverted, 255 for no ink, as Adobe's CMYK JPEGs store
// them) turned into a true-colour picture of the pixel store through the CMYK profile. Null, with
// the reason, when the profile cannot be used or the picture cannot be allocated.
QImage CmykToSrgb(const uchar* cmyk, qsizetype stride, int width, int height,
                  const QByteArray& iccProfile, bool inverted, QString* reason);

} // namespace imaging
