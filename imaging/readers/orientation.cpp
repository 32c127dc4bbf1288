/*
 * Reads the Exif orientation (1 to 8) that JPEG, PNG and WebP files may carry, and turns a picture
 * upright by it. Each container walker finds the Exif block and passes it to exifOrientation,
 * which reads the TIFF header and first directory. Every missing or malformed case gives 1, which
 * leaves the picture unchanged.
 */
#include "orientation.h"

#include "imaging/turns.h"

namespace imaging::readers {

namespace {

class Bytes {
public:
    Bytes(const QByteArray& data, bool bigEndian) : data_(data), big_(bigEndian) {}
    // The readers below do no bounds checks of their own, so callers must call has first.
    bool has(qint64 at, qint64 count) const { return at >= 0 && at + count <= data_.size(); }
    unsigned u8(qint64 at) const { return uchar(data_[at]); }
    unsigned u16(qint64 at) const {
        return big_ ? u8(at) << 8 | u8(at + 1) : u8(at) | u8(at + 1) << 8;
    }
    quint32 u32(qint64 at) const {
        return big_ ? quint32(u16(at)) << 16 | u16(at + 2) : u16(at) | quint32(u16(at + 2)) << 16;
    }

private:
    // A reference: a Bytes must not outlive the array it reads.
    const QByteArray& data_;
    bool big_;
};

quint32 be32(const QByteArray& d, qint64 at) {
    return Bytes(d, true).u32(at);
}
quint32 le32(const QByteArray& d, qint64 at) {
    return Bytes(d, false).u32(at);
}

int jpegOrientation(const QByteArray& file) {
    // Segments from the start of image up to the start of scan.
    qint64 at = 2;
    const Bytes b(file, true);
    while (b.has(at, 4) && b.u8(at) == 0xff) {
        const unsigned marker = b.u8(at + 1);
        if (marker == 0xda || marker == 0xd9) break;
        const unsigned length = b.u16(at + 2);
        // The length counts its own two bytes. A length of 100 spans 102 bytes from the marker,
        // and its TIFF data is the 92 bytes after the 6-byte Exif header, starting at at + 10.
        if (length < 2 || !b.has(at + 2, length)) break;
        if (marker == 0xe1 && file.mid(at + 4, 6) == QByteArray("Exif\0\0", 6))
            return exifOrientation(file.mid(at + 10, length - 8));
        at += 2 + length;
    }
    return 1;
}

int pngOrientation(const QByteArray& file) {
    // Skips the 8-byte signature. Each chunk is length, type, data and CRC, so it takes 12 +
    // length bytes.
    qint64 at = 8;
    while (at + 12 <= file.size()) {
        const quint32 length = be32(file, at);
        // The loop guard keeps the subtraction non-negative, and the unsigned comparison avoids
        // overflow on a huge length.
        if (length > quint32(file.size() - at - 12)) break;
        const QByteArray type = file.mid(at + 4, 4);
        if (type == "eXIf") return exifOrientation(file.mid(at + 8, length));
        if (type == "IEND") break;
        at += 12 + qint64(length);
    }
    return 1;
}

int webpOrientation(const QByteArray& file) {
    // Skips the 12-byte RIFF header. Each chunk has an 8-byte header, and odd lengths are padded:
    // a length of 5 advances by 14.
    qint64 at = 12;
    while (at + 8 <= file.size()) {
        const quint32 length = le32(file, at + 4);
        if (length > quint32(file.size() - at - 8)) break;
        if (file.mid(at, 4) == "EXIF") return exifOrientation(file.mid(at + 8, length));
        at += 8 + qint64(length) + (length & 1);
    }
    return 1;
}

} // namespace

int exifOrientation(const QByteArray& block) {
    // The block is accepted with or without the Exif prefix.
    const QByteArray tiff = block.startsWith(QByteArray("Exif\0\0", 6)) ? block.mid(6) : block;
    if (tiff.size() < 8) return 1;
    const bool big = tiff.startsWith("MM");
    if (!big && !tiff.startsWith("II")) return 1;
    const Bytes b(tiff, big);
    if (b.u16(2) != 42) return 1;
    // The first directory's offset, counted from the TIFF header.
    const qint64 directory = b.u32(4);
    if (!b.has(directory, 2)) return 1;
    const unsigned count = b.u16(directory);
    for (unsigned i = 0; i < count; ++i) {
        const qint64 entry = directory + 2 + 12 * qint64(i);
        if (!b.has(entry, 12)) break;
        if (b.u16(entry) != 0x0112) continue;
        // A SHORT (type 3) held in the entry itself.
        const unsigned value = b.u16(entry + 2) == 3 ? b.u16(entry + 8) : 1;
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

int recordedOrientation(const QByteArray& file, FileKind kind) {
    switch (kind) {
    case FileKind::Jpeg:
        return jpegOrientation(file);
    case FileKind::Png:
        return pngOrientation(file);
    case FileKind::WebP:
        return webpOrientation(file);
    default:
        return 1;
    }
}

QImage uprightPicture(const QImage& picture, int orientation) {
    if (orientation < 2 || orientation > 8 || picture.isNull()) return picture;
    // The turn clockwise, then the left-right mirror, that each orientation needs.
    static constexpr int turn[9] = {0, 0, 0, 180, 180, 90, 90, 270, 270};
    static constexpr bool mirror[9] = {false, false, true, false, true, true, false, true, false};
    const char* routine = "ReadFileIntoDIB";
    QImage upright =
        turn[orientation] ? rotatedPicture(routine, picture, turn[orientation]) : picture;
    // A failed rotation returns its null picture unmirrored.
    if (mirror[orientation] && !upright.isNull()) upright = mirroredPicture(routine, upright);
    return upright;
}

} // namespace imaging::readers
