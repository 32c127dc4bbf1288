/*
 * Decodes GEM raster images. A big-endian header gives the header length in words, the plane
 * count, the pattern length, the width and the height. The palette is black on white for one
 * plane, read from an XIMG extension when one is present, and otherwise built from the default
 * colours. Each scan line is decoded plane by plane from the run-length stream into planeLines; a
 * vertical replication prefix can repeat the line. The planes are then copied (one plane) or
 * combined bit by bit into 8-bit indices for each repeated row.
 */
#include "read_gem.h"

#include "imaging/picture_memory.h"

#include <cstring>
#include <vector>

namespace imaging::readers {

namespace {

unsigned be16(const uchar* p) {
    return unsigned(p[0]) << 8 | p[1];
}

// The colours of a 4-plane picture without a palette: the GEM VDI's default colours in the
// order of the pixel values (pen 0 white is pixel 0, pen 1 black is pixel 15).
const QRgb kPixelColours[16] = {
    qRgb(255, 255, 255), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(0, 0, 0),
};

// The first 16 indices take the table's colours. Higher indices, reached only with 5 or more
// planes, become the grey whose level equals the index.
QVector<QRgb> defaultPalette(unsigned planes) {
    const int count = 1 << planes;
    QVector<QRgb> palette(count);
    for (int i = 0; i < count; ++i) {
        if (i < 16)
            palette[i] = kPixelColours[i];
        else
            palette[i] = qRgb(i, i, i);
    }
    return palette;
}

} // namespace

Decoded readGem(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const std::int64_t size = bytes.size();
    if (size < 16) return Decoded::fail(QStringLiteral("truncated header"));
    // The header's words sit at bytes 2 (header length), 4 (planes), 6 (pattern length), 12
    // (width) and 14 (height).
    const unsigned headerWords = be16(data + 2), planes = be16(data + 4),
                   patternLength = be16(data + 6);
    const unsigned width = be16(data + 12), height = be16(data + 14);
    // The header must be at least its own 8 words long and must fit in the data.
    if (headerWords < 8 || std::int64_t(headerWords) * 2 > size)
        return Decoded::fail(QStringLiteral("invalid header length %1").arg(headerWords));
    if (planes < 1 || planes > 8)
        return Decoded::fail(QStringLiteral("unsupported plane count %1").arg(planes));
    if (patternLength < 1 || patternLength > 8)
        return Decoded::fail(QStringLiteral("invalid pattern length %1").arg(patternLength));
    // A single plane is stored 1 bit per pixel; more planes are combined into 8-bit indices.
    if (QString error = checkDeclaredSize(width, height, planes == 1 ? 1 : 8); !error.isEmpty())
        return Decoded::fail(error);

    QVector<QRgb> palette;
    if (planes == 1) {
        palette = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    } else if (headerWords >= 11 + 3 * (1u << planes) && std::memcmp(data + 16, "XIMG", 4) == 0 &&
               be16(data + 20) == 0) {
        // XIMG: RGB palette in thousandths.
        palette.resize(1 << planes);
        const uchar* p = data + 22;
        for (int i = 0; i < palette.size(); ++i, p += 6) {
            // Thousandths are scaled to 0..255 and rounded, with values above 1000 clamped. For
            // example, 500 gives (127500 + 500) / 1000 = 128.
            auto level = [](unsigned v) { return int((std::min(v, 1000u) * 255 + 500) / 1000); };
            palette[i] = qRgb(level(be16(p)), level(be16(p + 2)), level(be16(p + 4)));
        }
    } else {
        palette = defaultPalette(planes);
    }

    // Each plane line holds one bit per pixel; a width of 10 takes 2 bytes.
    const std::int64_t lineBytes = (std::int64_t(width) + 7) / 8;
    // One line per plane is decoded and reused for every row.
    std::vector<uchar> planeLines(size_t(lineBytes * planes));
    QImage image = allocatePixels(int(width), int(height),
                                  planes == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));

    std::int64_t pos = std::int64_t(headerWords) * 2;
    unsigned row = 0;
    auto truncated = [&] {
        return Decoded::fail(QStringLiteral("truncated data at row %1").arg(row));
    };
    while (row < height) {
        unsigned repeat = 1;
        // Vertical replication: 00 00 FF n before a line's first plane.
        if (pos + 4 <= size && data[pos] == 0 && data[pos + 1] == 0 && data[pos + 2] == 0xFF) {
            // A count of 0 is treated as 1, so the line is still written once.
            repeat = std::max(1u, unsigned(data[pos + 3]));
            pos += 4;
        }
        for (unsigned plane = 0; plane < planes; ++plane) {
            uchar* line = planeLines.data() + plane * lineBytes;
            std::int64_t filled = 0;
            while (filled < lineBytes) {
                if (pos >= size) return truncated();
                const uchar code = data[pos++];
                // A pattern run's bytes repeat n times. For example, pattern length 2, n = 3 and
                // bytes AA 55 give AA 55 AA 55 AA 55. Output stops at the line's end, but the
                // input is consumed in full.
                if (code == 0) { // pattern run: n copies of patternLength bytes
                    if (pos >= size) return truncated();
                    const unsigned n = data[pos++];
                    // The 00 00 has been read, so skipping two more bytes passes over the FF n.
                    if (n == 0) { // a replication code inside a line: skip it
                        if (pos + 2 > size) return truncated();
                        pos += 2;
                        continue;
                    }
                    if (pos + patternLength > size) return truncated();
                    for (unsigned k = 0; k < n && filled < lineBytes; ++k)
                        for (unsigned b = 0; b < patternLength && filled < lineBytes; ++b)
                            line[filled++] = data[pos + b];
                    pos += patternLength;
                } else if (code == 0x80) { // literal bytes
                    if (pos >= size) return truncated();
                    const unsigned n = data[pos++];
                    if (pos + n > size) return truncated();
                    for (unsigned k = 0; k < n && filled < lineBytes; ++k)
                        line[filled++] = data[pos + k];
                    pos += n;
                } else { // solid run of 00 or FF bytes
                    const uchar fill = (code & 0x80) ? 0xFF : 0x00;
                    for (unsigned k = 0; k < (code & 0x7Fu) && filled < lineBytes; ++k)
                        line[filled++] = fill;
                }
            }
        }
        // The decoded line is written repeat times, never past the last row.
        for (unsigned r = 0; r < repeat && row < height; ++r, ++row) {
            uchar* dst = image.scanLine(int(row));
            // Format_Mono stores the leftmost pixel in the high bit, as the plane line does, so
            // its bytes are copied as they are.
            if (planes == 1) {
                std::memcpy(dst, planeLines.data(), size_t(lineBytes));
                continue;
            }
            // Plane p supplies bit p of the index. A pixel set in planes 0 and 2 of a 4-plane
            // picture gets index 5.
            for (unsigned x = 0; x < width; ++x) {
                unsigned value = 0;
                const uchar bit = uchar(0x80 >> (x & 7));
                for (unsigned p = 0; p < planes; ++p)
                    if (planeLines[p * lineBytes + (x >> 3)] & bit) value |= 1u << p;
                dst[x] = uchar(value);
            }
        }
    }
    // The single-plane picture takes the two-entry palette: pixel 0 is white, pixel 1 black.
    if (planes == 1) {
        image.setColorTable(palette);
        return Decoded::ok(image);
    }
    return Decoded::ok(finishPalettePicture(image, palette));
}

} // namespace imaging::readers
