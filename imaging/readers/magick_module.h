#pragma once

// The boundary between the image library and its GraphicsMagick decoder, which lives in a module
// of its own (lumbrado-magick.so) loaded on first use: GraphicsMagick pulls in some forty shared
// libraries, whose loading would otherwise cost every start of every program about 25 ms, while
// only the rarer formats (Sun raster, PhotoCD, Targa, PNM, GIF) need it.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>

namespace imaging::readers {

// What the library hands the module: the file's bytes, the coder to force, and its own checks and
// allocation, so that the module's pictures obey the library's limits and memory.
struct MagickRequest {
    // The file's bytes, released once decoded: the caller that hands over its only reference
    // does not keep them beside GraphicsMagick's picture.
    QByteArray* data;
    const char* coder;            // "SUN", "PCD", "TGA", "RLE", "GIF", "PNM", "ICON", "TIFF"
    std::int64_t maxPictureBytes; // the library's size limit, also GraphicsMagick's memory limit
    // The reason a declared size is refused, or an empty string (decoded.h: checkDeclaredSize).
    QString (*checkDeclaredSize)(std::int64_t width, std::int64_t height, int bitsPerPixel);
    // A picture with uninitialised pixels, or a null image when memory is short.
    QImage (*allocate)(int width, int height, QImage::Format format);
};

// What comes back: a BGR888 picture; or an Indexed8 picture of indices with its palette (the
// library makes the palette picture of it); or the reason of the failure.
struct MagickResult {
    QImage image;
    QList<QRgb> palette; // non-empty for an indexed result
    QString error;       // non-empty on failure
};

// The module's one entry point, found by this name.
using MagickReadFunction = void (*)(const MagickRequest& request, MagickResult& result);
inline constexpr char kMagickReadSymbol[] = "lumbradoReadWithMagick";
inline constexpr char kMagickModuleName[] = "lumbrado-magick.so";

} // namespace imaging::readers
