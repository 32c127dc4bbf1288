#include "write_bmp.h"

#include "imaging/pixel_store.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace imaging::writers {

namespace {

void put16(uchar* p, std::uint32_t v) {
    p[0] = uchar(v), p[1] = uchar(v >> 8);
}
void put32(uchar* p, std::uint32_t v) {
    put16(p, v), put16(p + 2, v >> 16);
}

// Writes every part in order, in batches of IOV_MAX, resuming after short writes. Nothing is
// handed to the disk here: a BMP's sync runs on the background thread after the rename, and
// starting the write-out from here made the step wait for the disk's queue whenever an earlier
// file was still being synced (up to 0.1 s).
QString writeAll(int fd, std::vector<iovec>& parts, int* errorNumber) {
    size_t next = 0;
    while (next < parts.size()) {
        const int batch = int(std::min<size_t>(parts.size() - next, IOV_MAX));
        const ssize_t n = ::writev(fd, parts.data() + next, batch);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errorNumber) *errorNumber = errno;
            return QString::fromLocal8Bit(std::strerror(errno));
        }
        size_t left = size_t(n);
        while (next < parts.size() && left >= parts[next].iov_len)
            left -= parts[next++].iov_len;
        if (left > 0) {
            parts[next].iov_base = static_cast<char*>(parts[next].iov_base) + left;
            parts[next].iov_len -= left;
        }
        if (n == 0) return QStringLiteral("nothing written");
    }
    return {};
}

} // namespace

QString writeBmp(const QImage& source, int fd, int* errorNumber) {
    const QImage picture = toPixelStore(source);
    const int bits = dibBitsPerPixel(picture);
    const int w = picture.width(), h = picture.height();
    const std::int64_t rowBytes = (std::int64_t(w) * bits + 31) / 32 * 4;
    const std::int64_t usedBytes = (std::int64_t(w) * bits + 7) / 8;
    const int paletteSize = bits <= 8 ? picture.colorCount() : 0;
    const std::int64_t headerBytes = 14 + 40 + 4 * std::int64_t(paletteSize);
    const std::int64_t fileBytes = headerBytes + rowBytes * h;
    if (fileBytes > std::int64_t(UINT32_MAX))
        return QStringLiteral("picture too large for a BMP file");

    std::vector<uchar> header(size_t(headerBytes), 0);
    uchar* p = header.data();
    p[0] = 'B', p[1] = 'M';
    put32(p + 2, std::uint32_t(fileBytes));
    put32(p + 10, std::uint32_t(headerBytes));
    put32(p + 14, 40);
    put32(p + 18, std::uint32_t(w));
    put32(p + 22, std::uint32_t(h)); // positive: bottom-up, the layout every reader knows
    put16(p + 26, 1);
    put16(p + 28, std::uint32_t(bits));
    put32(p + 34, std::uint32_t(rowBytes * h));
    put32(p + 38, 2835); // 72 dpi
    put32(p + 42, 2835);
    put32(p + 46, std::uint32_t(paletteSize));
    put32(p + 50, std::uint32_t(paletteSize));
    for (int i = 0; i < paletteSize; ++i) {
        const QRgb c = picture.color(i);
        uchar* e = p + 54 + 4 * i;
        e[0] = uchar(qBlue(c)), e[1] = uchar(qGreen(c)), e[2] = uchar(qRed(c)), e[3] = 0;
    }

    // Rows whose layout differs from the picture's (4 bits, or 1 bit from an 8-bit picture) are
    // packed into one buffer; the others are written from the picture itself.
    const bool direct =
        (bits == 24) || (bits == 8) || (bits == 1 && picture.format() == QImage::Format_Mono);
    std::vector<uchar> packed;
    if (!direct) {
        packed.assign(size_t(rowBytes * h), 0);
        for (int y = 0; y < h; ++y) {
            const uchar* src = picture.constScanLine(y);
            uchar* dst = packed.data() + rowBytes * (h - 1 - y);
            if (bits == 4) {
                for (int x = 0; x < w; ++x)
                    dst[x >> 1] |= uchar((src[x] & 0x0F) << ((x & 1) ? 0 : 4));
            } else {
                for (int x = 0; x < w; ++x)
                    if (src[x]) dst[x >> 3] |= uchar(0x80 >> (x & 7));
            }
        }
    }
    static const uchar zeros[4] = {0, 0, 0, 0};
    std::vector<iovec> parts;
    parts.reserve(size_t(h) * 2 + 2);
    parts.push_back({header.data(), header.size()});
    if (direct) {
        const size_t padding = size_t(rowBytes - usedBytes);
        for (int y = h - 1; y >= 0; --y) {
            parts.push_back({const_cast<uchar*>(picture.constScanLine(y)), size_t(usedBytes)});
            if (padding) parts.push_back({const_cast<uchar*>(zeros), padding});
        }
    } else {
        parts.push_back({packed.data(), packed.size()});
    }
    return writeAll(fd, parts, errorNumber);
}

} // namespace imaging::writers
