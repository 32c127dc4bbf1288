#pragma once

// The picture route of the opening: icons, cursors and metafiles, which the platform's picture
// loader reads in place of the image library.

#include <QImage>
#include <QString>

namespace document {

class Document;

// The largest side, in pixels, of a picture the picture route accepts.
inline constexpr int maxPictureSide = 10000;

// The picture drawn on an opaque white background, so that transparent parts of an icon or a
// metafile show white. A null image for a null picture.
QImage OnWhite(const QImage& picture);

// True for the extensions (lower case) that take the picture route: ico, cur, wmf, emf.
bool IsPictureExtension(const QString& extension);

// Reads an icon or cursor (the largest image of the file), or renders a Windows or enhanced
// metafile at 96 dpi, onto an opaque white background. A null image when the file cannot be read
// or rendered, or would be larger than maxPictureSide on a side.
QImage LoadPictureFile(const QString& path, const QString& extension);

// Renders a metafile: WMF through libwmf, EMF through libemf2svg and Qt SVG. Null on failure.
QImage RenderWmf(const QString& path);
QImage RenderEmf(const QString& path);

// The picture route: the picture saved as a BMP file at workingPath, then currentDib read from
// that file and, when it reads, RefreshDisplay. No busy message and no reduction to 8 bits. A
// picture that cannot be loaded or saved opens nothing.
void OpenPictureFile(Document& document, const QString& path, const QString& extension);

} // namespace document
