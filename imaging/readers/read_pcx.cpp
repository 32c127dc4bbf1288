#include "read_pcx.h"

#include "imaging/picture_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace imaging::readers {

namespace {

constexpr std::int64_t kHeaderBytes = 128;
constexpr std::int64_t kPaletteBytes = 1 + 256 * 3; // the 0x0C marker, then 256 RGB triples

unsigned le16(const uchar* p) {
    return p[0] | p[1] << 8;
}

// The fields of a PCX header the decoder uses.
struct PcxHeader {
    unsigned version = 0, encoding = 0, bits = 0, planes = 0;
    std::int64_t width = 0, height = 0, bytesPerLine = 0;
    const uchar* headerPalette = nullptr; // 16 RGB triples
};

PcxHeader readPcxHeader(const uchar* data) {
    PcxHeader h;
    h.version = data[1];
    h.encoding = data[2];
    h.bits = data[3];
    h.width = std::int64_t(le16(data + 8)) - le16(data + 4) + 1;
    h.height = std::int64_t(le16(data + 10)) - le16(data + 6) + 1;
    h.headerPalette = data + 16;
    h.planes = data[65];
    h.bytesPerLine = le16(data + 66);
    return h;
}

// What the picture is made of, from the depth and the plane count.
enum class PcxKind { Mono, Packed, Planar, Indexed256, TrueColour, TrueColourAlpha };

std::optional<PcxKind> kindOf(const PcxHeader& h) {
    if (h.bits == 1 && h.planes == 1) return PcxKind::Mono;
    if ((h.bits == 2 || h.bits == 4) && h.planes == 1) return PcxKind::Packed;
    if (h.bits == 1 && h.planes >= 2 && h.planes <= 4) return PcxKind::Planar;
    if (h.bits == 8 && h.planes == 1) return PcxKind::Indexed256;
    if (h.bits == 8 && h.planes == 3) return PcxKind::TrueColour;
    if (h.bits == 8 && h.planes == 4) return PcxKind::TrueColourAlpha;
    return std::nullopt;
}

// The pixel data after the header, one scan line (every plane of a row) at a time. A run may go
// on into the next plane or scan line, and one that runs past the last row is cut there. Every
// call consumes data or fills the line, so a loop over the rows ends with the data.
class PcxLines {
public:
    PcxLines(const uchar* data, std::int64_t size, bool runLengthCoded, std::int64_t lineBytes)
        : data_(data), size_(size), rle_(runLengthCoded), line_(size_t(lineBytes)) {}

    // The next scan line, or null when the data ends first.
    const uchar* next() {
        const std::int64_t n = std::int64_t(line_.size());
        if (!rle_) {
            if (size_ - at_ < n) return nullptr;
            const uchar* line = data_ + at_;
            at_ += n;
            return line;
        }
        uchar* out = line_.data();
        std::int64_t left = n;
        while (left > 0) {
            if (runLeft_ > 0) {
                const std::int64_t k = std::min(runLeft_, left);
                std::memset(out, runValue_, size_t(k));
                out += k;
                left -= k;
                runLeft_ -= k;
                continue;
            }
            if (at_ >= size_) return nullptr;
            const uchar b = data_[at_++];
            if ((b & 0xC0) != 0xC0) {
                *out++ = b;
                --left;
                continue;
            }
            if (at_ >= size_) return nullptr;
            runLeft_ = b & 0x3F; // a run of 0 is two bytes that stand for nothing
            runValue_ = data_[at_++];
        }
        return line_.data();
    }

    // Where the data stands: after the last row, where the 256-colour palette begins.
    std::int64_t position() const { return at_; }

private:
    const uchar* data_;
    std::int64_t size_;
    std::int64_t at_ = kHeaderBytes;
    bool rle_;
    std::int64_t runLeft_ = 0;
    uchar runValue_ = 0;
    std::vector<uchar> line_;
};

// The 256-colour palette of an 8-bit picture: right after the pixels, as GraphicsMagick reads it,
// else in the last 769 bytes, where the format puts it (a writer may pad the pixel data). Empty
// when neither place holds the marker.
QVector<QRgb> trailingPalette(const uchar* data, std::int64_t size, std::int64_t afterPixels) {
    for (const std::int64_t at : {afterPixels, size - kPaletteBytes}) {
        if (at < kHeaderBytes || at + kPaletteBytes > size || data[at] != 0x0C) continue;
        QVector<QRgb> palette(256);
        const uchar* p = data + at + 1;
        for (int i = 0; i < 256; ++i, p += 3)
            palette[i] = qRgb(p[0], p[1], p[2]);
        return palette;
    }
    return {};
}

// The first `count` colours of the header's palette.
QVector<QRgb> headerPalette(const PcxHeader& h, int count) {
    QVector<QRgb> palette(count);
    const uchar* p = h.headerPalette;
    for (int i = 0; i < count; ++i, p += 3)
        palette[i] = qRgb(p[0], p[1], p[2]);
    return palette;
}

// One scan line into a row of the store. `line` holds the planes one after the other, each
// bytesPerLine long.
void storeRow(PcxKind kind, const PcxHeader& h, const uchar* line, uchar* row) {
    const std::int64_t w = h.width, stride = h.bytesPerLine;
    switch (kind) {
    case PcxKind::Mono: {
        // Already the store's layout; the bits past the width are cleared.
        const std::int64_t bytes = (w + 7) / 8;
        std::memcpy(row, line, size_t(bytes));
        if (w % 8) row[bytes - 1] &= uchar(0xFF00 >> (w % 8));
        break;
    }
    case PcxKind::Packed: {
        const unsigned bits = h.bits, perByte = 8 / bits, mask = (1u << bits) - 1;
        for (std::int64_t x = 0; x < w; ++x) {
            const unsigned shift = 8 - bits * (unsigned(x % perByte) + 1);
            row[x] = uchar((line[x / perByte] >> shift) & mask);
        }
        break;
    }
    case PcxKind::Planar:
        // Plane p gives bit p of each index.
        for (std::int64_t x = 0; x < w; ++x) {
            const unsigned bit = 7 - unsigned(x % 8);
            unsigned index = 0;
            for (unsigned p = 0; p < h.planes; ++p)
                index |= ((line[p * stride + x / 8] >> bit) & 1u) << p;
            row[x] = uchar(index);
        }
        break;
    case PcxKind::Indexed256:
        std::memcpy(row, line, size_t(w));
        break;
    case PcxKind::TrueColour: {
        const uchar *r = line, *g = line + stride, *b = line + 2 * stride;
        for (std::int64_t x = 0; x < w; ++x, row += 3)
            row[0] = b[x], row[1] = g[x], row[2] = r[x];
        break;
    }
    case PcxKind::TrueColourAlpha: {
        const uchar *r = line, *g = line + stride, *b = line + 2 * stride, *a = line + 3 * stride;
        for (std::int64_t x = 0; x < w; ++x, row += 3)
            row[0] = onWhiteAsGraphicsMagick(b[x], a[x]),
            row[1] = onWhiteAsGraphicsMagick(g[x], a[x]),
            row[2] = onWhiteAsGraphicsMagick(r[x], a[x]);
        break;
    }
    }
}

} // namespace

Decoded readPcx(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const std::int64_t size = bytes.size();
    if (size < kHeaderBytes || data[0] != 0x0A)
        return Decoded::fail(QStringLiteral("truncated header"));
    const PcxHeader h = readPcxHeader(data);
    if (h.encoding > 1) return Decoded::fail(QStringLiteral("unknown encoding %1").arg(h.encoding));
    const std::optional<PcxKind> found = kindOf(h);
    if (!found)
        return Decoded::fail(QStringLiteral("unsupported PCX layout: %1 bits in %2 planes")
                                 .arg(h.bits)
                                 .arg(h.planes));
    const PcxKind kind = *found;
    const bool trueColour = kind == PcxKind::TrueColour || kind == PcxKind::TrueColourAlpha;
    const int storeBits = kind == PcxKind::Mono ? 1 : trueColour ? 24 : 8;
    if (QString error = checkDeclaredSize(h.width, h.height, storeBits); !error.isEmpty())
        return Decoded::fail(error);
    if (h.bytesPerLine < (h.width * h.bits + 7) / 8)
        return Decoded::fail(QStringLiteral("%1 bytes per line cannot hold %2 pixels")
                                 .arg(h.bytesPerLine)
                                 .arg(h.width));

    // A run stands for 63 bytes at most, two bytes each: a file that cannot hold its declared
    // rows is refused before the picture is allocated.
    const std::int64_t lineBytes = h.bytesPerLine * h.planes;
    const std::int64_t available = size - kHeaderBytes;
    const std::int64_t mostLines =
        h.encoding == 1 ? available * 63 / 2 / lineBytes : available / lineBytes;
    if (mostLines < h.height)
        return Decoded::fail(QStringLiteral("truncated pixel data at row %1").arg(mostLines));

    const QImage::Format format = kind == PcxKind::Mono ? QImage::Format_Mono
                                  : trueColour          ? QImage::Format_BGR888
                                                        : QImage::Format_Indexed8;
    QImage image = allocatePixels(int(h.width), int(h.height), format);
    if (image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    PcxLines lines(data, size, h.encoding == 1, lineBytes);
    for (std::int64_t y = 0; y < h.height; ++y) {
        const uchar* line = lines.next();
        if (!line) return Decoded::fail(QStringLiteral("truncated pixel data at row %1").arg(y));
        storeRow(kind, h, line, image.scanLine(int(y)));
    }

    switch (kind) {
    case PcxKind::Mono:
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        break;
    case PcxKind::Packed:
    case PcxKind::Planar: {
        // Versions 3 and 5 say how many colours the depth gives; the older ones keep all 16.
        const unsigned depth = h.bits * h.planes;
        image.setColorTable(headerPalette(h, h.version == 3 || h.version == 5 ? 1 << depth : 16));
        break;
    }
    case PcxKind::Indexed256: {
        QVector<QRgb> palette = trailingPalette(data, size, lines.position());
        if (palette.isEmpty()) {
            if (h.version == 5)
                return Decoded::fail(QStringLiteral("no 256-colour palette after the pixels"));
            palette = greyPalette(); // the older versions knew no palette of their own
        }
        image.setColorTable(palette);
        break;
    }
    case PcxKind::TrueColour:
    case PcxKind::TrueColourAlpha:
        break;
    }
    return Decoded::ok(image);
}

} // namespace imaging::readers
