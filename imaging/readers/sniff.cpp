/*
 * Guesses a file's format from its first bytes, its last 26 bytes and its lower-case extension.
 * Fixed signatures are tested first, then the brands of an ISO "ftyp" box, then header
 * plausibility checks. Checks gated on the extension (headerless DIB, GEM IMG without its usual
 * start, Targa without its footer) come last, so they can never override a real signature. The
 * small byte readers give 0 past the end, so a probe on a short head fails its range tests.
 * fileKindName gives each kind a display name.
 */
#include "sniff.h"

#include <cstdint>
#include <cstring>

namespace imaging::readers {

namespace {

unsigned byteAt(const QByteArray& b, int i) {
    // An index at or past the end reads as 0.
    return i < b.size() ? uchar(b[i]) : 0u;
}
unsigned le16(const QByteArray& b, int i) {
    return byteAt(b, i) | byteAt(b, i + 1) << 8;
}
unsigned be16(const QByteArray& b, int i) {
    return byteAt(b, i) << 8 | byteAt(b, i + 1);
}
std::uint32_t le32(const QByteArray& b, int i) {
    return le16(b, i) | std::uint32_t(le16(b, i + 2)) << 16;
}

bool startsWith(const QByteArray& b, const char* magic, int at = 0) {
    const int n = int(qstrlen(magic));
    // The size test comes before memcmp, so a short buffer yields false.
    return b.size() >= at + n && std::memcmp(b.constData() + at, magic, n) == 0;
}

bool looksLikeIconDirectory(const QByteArray& b, unsigned type) {
    // 22 bytes is the 6-byte directory header plus one 16-byte entry. The reserved word must be 0,
    // and the type is 1 for icons or 2 for cursors.
    if (b.size() < 22 || le16(b, 0) != 0 || le16(b, 2) != type) return false;
    const unsigned count = le16(b, 4);
    return count > 0 && count <= 1024;
}

bool looksLikePcx(const QByteArray& b) {
    // 128 bytes is the whole PCX header. Byte 0 is its manufacturer mark, and the other tests are
    // version, encoding, bits per plane and plane count.
    if (b.size() < 128 || byteAt(b, 0) != 0x0A) return false;
    const unsigned version = byteAt(b, 1), encoding = byteAt(b, 2), bits = byteAt(b, 3);
    if (version != 0 && version != 2 && version != 3 && version != 4 && version != 5) return false;
    if (encoding > 1) return false;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
    const unsigned planes = byteAt(b, 65);
    // The window's maximum x and y (offsets 8, 10) must not fall below its minimum (offsets 4, 6).
    return planes >= 1 && planes <= 4 && le16(b, 8) >= le16(b, 4) && le16(b, 10) >= le16(b, 6);
}

// GEM IMG has no signature: version, header length in words, planes, pattern length, then the
// sizes, all big-endian. Accepted only when every field is plausible.
bool looksLikeGem(const QByteArray& b) {
    if (b.size() < 16) return false;
    const unsigned version = be16(b, 0), headerWords = be16(b, 2), planes = be16(b, 4);
    const unsigned patternLength = be16(b, 6);
    // All four leading fields must fall in their narrow ranges, because with no signature this is
    // the only evidence.
    if (version > 3 || headerWords < 8 || headerWords > 2048) return false;
    if (planes < 1 || planes > 8) return false;
    if (patternLength < 1 || patternLength > 8) return false;
    return be16(b, 12) > 0 && be16(b, 14) > 0;
}

// Image types 1, 2 and 3 are uncompressed colour-mapped, true-colour and grey, and 9, 10 and 11
// are their run-length forms. The width and height at offsets 12 and 14 must be non-zero.
bool looksLikeTarga(const QByteArray& b) {
    if (b.size() < 18) return false;
    const unsigned mapType = byteAt(b, 1), imageType = byteAt(b, 2), bits = byteAt(b, 16);
    if (mapType > 1) return false;
    switch (imageType) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
        break;
    default:
        return false;
    }
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32 && bits != 1)
        return false;
    return le16(b, 12) > 0 && le16(b, 14) > 0;
}

std::uint32_t be32(const QByteArray& b, int i) {
    return std::uint32_t(be16(b, i)) << 16 | be16(b, i + 2);
}

// The ISO base media file format's first box, "ftyp": the major brand, a minor version, then the
// compatible brands up to the box's end. AVIF when any brand is "avif" or "avis", HEIF when any
// is one of HEIF's (HEVC images and sequences, and the generic image brands); else none.
FileKind isoBrandKind(const QByteArray& b) {
    if (!startsWith(b, "ftyp", 4)) return FileKind::Unknown;
    const std::uint32_t boxSize = be32(b, 0);
    // 16 bytes covers size, type, major brand and minor version. The box must also fit inside
    // head, or the brand loop would run past it.
    if (boxSize < 16 || boxSize > std::uint32_t(b.size())) return FileKind::Unknown;
    static const char* const heifBrands[] = {"heic", "heix", "hevc", "hevx", "heim",
                                             "heis", "hevm", "hevs", "mif1", "msf1"};
    bool heif = false;
    // The step skips the minor version: at takes 8 (the major brand), then 16, 20, 24, and so on.
    for (std::uint32_t at = 8; at + 4 <= boxSize; at += at == 8 ? 8 : 4) {
        const QByteArray brand = b.mid(int(at), 4);
        // AVIF wins as soon as it appears, even after a HEIF brand.
        if (brand == "avif" || brand == "avis") return FileKind::Avif;
        for (const char* known : heifBrands)
            heif = heif || brand == known;
    }
    return heif ? FileKind::Heif : FileKind::Unknown;
}

bool isInfoHeaderSize(std::uint32_t size) {
    // These are the lengths of the known DIB info headers, for example 12 (core), 40, 108 (V4) and
    // 124 (V5).
    return size == 12 || size == 16 || size == 40 || size == 52 || size == 56 || size == 64 ||
           size == 108 || size == 124;
}

// The start of image, then a first segment whose 0xFF byte is damaged: its marker code is one a
// JPEG header begins with and its length is plausible. libjpeg skips the damaged byte (with a
// warning) and decodes the rest.
bool isJpegWithDamagedMarker(const QByteArray& head) {
    if (head.size() < 6 || !startsWith(head, "\xFF\xD8")) return false;
    // head[2] is the damaged byte where 0xFF should be, head[3] is the marker code, and head[4..5]
    // is the big-endian segment length.
    const unsigned code = uchar(head[3]);
    const unsigned length = unsigned(uchar(head[4])) << 8 | uchar(head[5]);
    const bool headerSegment = (code >= 0xE0 && code <= 0xEF) || code == 0xDB || code == 0xC4 ||
                               code == 0xFE || code == 0xDD || (code >= 0xC0 && code <= 0xC2);
    // A segment length counts its own two bytes, so anything below 2 cannot be a segment.
    return headerSegment && length >= 2;
}

} // namespace

FileKind sniffFileKind(const QByteArray& head, const QByteArray& tail, const QString& extension) {
    if (startsWith(head, "BM") || startsWith(head, "BA")) return FileKind::Bmp;
    if (startsWith(head, "\xFF\xD8\xFF") || isJpegWithDamagedMarker(head)) return FileKind::Jpeg;
    if (startsWith(head, "\x89PNG\r\n\x1A\n")) return FileKind::Png;
    if (startsWith(head, "GIF87a") || startsWith(head, "GIF89a")) return FileKind::Gif;
    if (startsWith(head, "RIFF") && startsWith(head, "WEBP", 8)) return FileKind::WebP;
    // TIFF starts "II" for little-endian or "MM" for big-endian, with 42 ('*') for classic TIFF
    // and 43 ('+') for BigTIFF.
    if (startsWith(head, "II*\0") || startsWith(head, "MM\0*") || startsWith(head, "II+\0") ||
        startsWith(head, "MM\0+"))
        return FileKind::Tiff;
    if (startsWith(head, "\x59\xA6\x6A\x95")) return FileKind::SunRaster;
    if (const FileKind iso = isoBrandKind(head); iso != FileKind::Unknown) return iso;
    // The container signature begins with zero bytes, so it is compared at an explicit length of
    // 12. startsWith measures its magic with qstrlen.
    if (startsWith(head, "\xFF\x0A") ||
        head.startsWith(QByteArray("\x00\x00\x00\x0CJXL \x0D\x0A\x87\x0A", 12)))
        return FileKind::Jxl;
    // This signature sits at 0x800, which is why head must hold more than 2048 bytes.
    if (startsWith(head, "PCD_IPI", 0x800)) return FileKind::PhotoCd;
    if (startsWith(head, "\x52\xCC")) return FileKind::UtahRle;
    // A PNM header is "P", a digit from 1 to 6, then whitespace or the start of a comment.
    if (head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' &&
        QByteArray(" \t\r\n#").contains(head[2]))
        return FileKind::Pnm;
    if (looksLikeIconDirectory(head, 1)) return FileKind::Ico;
    if (looksLikeIconDirectory(head, 2)) return FileKind::Cur;
    if (looksLikePcx(head)) return FileKind::Pcx;
    // The file's first four bytes, read little-endian, must be a known info-header length.
    if (extension == QLatin1String("dib") && isInfoHeaderSize(le32(head, 0)))
        return FileKind::HeaderlessDib;
    // Version 1 with the 8-word header is the signature every GEM program wrote.
    if (startsWith(head, "\x00\x01\x00\x08") && looksLikeGem(head)) return FileKind::GemImg;
    if ((extension == QLatin1String("img") || extension == QLatin1String("gem") ||
         extension == QLatin1String("ximg")) &&
        looksLikeGem(head))
        return FileKind::GemImg;
    // The footer's signature starts 8 bytes in, after the extension and developer-area offsets.
    const bool targaFooter = tail.size() == 26 && startsWith(tail, "TRUEVISION-XFILE.", 8);
    const bool targaName = extension == QLatin1String("tga") || extension == QLatin1String("vda") ||
                           extension == QLatin1String("icb") || extension == QLatin1String("vst");
    if ((targaFooter || targaName) && looksLikeTarga(head)) return FileKind::Targa;
    return FileKind::Unknown;
}

const char* fileKindName(FileKind kind) {
    switch (kind) {
    case FileKind::Unknown:
        return "unknown";
    case FileKind::Bmp:
        return "BMP";
    case FileKind::HeaderlessDib:
        return "DIB";
    case FileKind::Jpeg:
        return "JPEG";
    case FileKind::Png:
        return "PNG";
    case FileKind::Gif:
        return "GIF";
    case FileKind::WebP:
        return "WebP";
    case FileKind::Tiff:
        return "TIFF";
    case FileKind::Ico:
        return "ICO";
    case FileKind::Cur:
        return "CUR";
    case FileKind::Pnm:
        return "PNM";
    case FileKind::Pcx:
        return "PCX";
    case FileKind::SunRaster:
        return "Sun raster";
    case FileKind::PhotoCd:
        return "PhotoCD";
    case FileKind::UtahRle:
        return "Utah RLE";
    case FileKind::GemImg:
        return "GEM IMG";
    case FileKind::Targa:
        return "Targa";
    case FileKind::Heif:
        return "HEIF";
    case FileKind::Avif:
        return "AVIF";
    case FileKind::Jxl:
        return "JPEG XL";
    }
    // Reached only for a value outside the enum.
    return "unknown";
}

} // namespace imaging::readers
