#pragma once

// Chooses the decoder of a file from its first bytes. The name's extension is only a hint for
// formats without a signature (Targa, GEM IMG, headerless DIB).

#include <QByteArray>
#include <QString>

namespace imaging::readers {

enum class FileKind {
    Unknown,
    Bmp,           // "BM", or an OS/2 bitmap array "BA" wrapping one
    HeaderlessDib, // a .dib file that starts with the BITMAPINFOHEADER itself
    Jpeg,
    Png,
    Gif,
    WebP,
    Tiff,
    Ico,
    Cur,
    Pnm, // P1..P6
    Pcx,
    SunRaster,
    PhotoCd,
    UtahRle,
    GemImg,
    Targa,
    Heif, // HEIC and the other HEIF brands of the ISO base media file format
    Avif, // AVIF: the same container, brands "avif" and "avis"
    Jxl,  // JPEG XL: a bare codestream or its container
};

// head holds at least the first 2100 bytes of the file (fewer when the file is shorter);
// tail the last 26 bytes (the Targa 2 footer), extension is lower case without the dot.
FileKind sniffFileKind(const QByteArray& head, const QByteArray& tail, const QString& extension);

const char* fileKindName(FileKind kind);

} // namespace imaging::readers
