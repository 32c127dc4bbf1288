#include "write_tiff.h"

#include "imaging/pixel_store.h"
#include "imaging/tiff_messages.h"
#include "tiff_strip_pipeline.h"
#include "write_back.h"

#include <QFileDevice>
#include <QIODevice>

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace imaging::writers {

namespace {

// The file on the device. Writes are gathered into blocks before they reach the device, and
// positions are tracked here, so that libtiff's seek to the end before each strip costs no
// system call. On a file, the blocks written are handed to the disk as they come, so that the
// caller's final sync has little left to wait for.
struct Target {
    static constexpr std::size_t kBlock = std::size_t(256) << 10;

    QIODevice* device;
    QString firstError;  // libtiff's first error
    QString deviceError; // the device's own reason, when a write failed
    std::vector<char> pending;
    qint64 pendingAt = 0; // where pending goes
    qint64 pos = 0;       // libtiff's position
    qint64 end = 0;       // the end of the file as libtiff sees it
    WriteBack writeBack;  // on a file, what is written goes to the disk as it comes

    explicit Target(QIODevice* d)
        : device(d), pos(d->pos()), end(std::max(d->pos(), d->size())), writeBack(fileOf(d)) {}

    static int fileOf(QIODevice* d) {
        auto* file = qobject_cast<QFileDevice*>(d);
        return file ? file->handle() : -1;
    }

    bool flush() {
        if (pending.empty()) return true;
        const qint64 size = qint64(pending.size());
        bool ok = device->pos() == pendingAt || device->seek(pendingAt);
        // A write cut short (the disk filled up during it) is taken up again where it stopped,
        // so that the next one fails with the device's reason.
        for (qint64 done = 0; ok && done < size;) {
            const qint64 n = device->write(pending.data() + done, size - done);
            ok = n > 0;
            done += n;
        }
        pending.clear();
        if (!ok && deviceError.isEmpty()) deviceError = device->errorString();
        if (ok) writeBack.wrote(pendingAt + size);
        return ok;
    }

    QString reason(const QString& otherwise) const {
        if (!deviceError.isEmpty()) return deviceError;
        return firstError.isEmpty() ? otherwise : firstError;
    }
};

tsize_t readProc(thandle_t h, tdata_t buf, tsize_t size) {
    auto* t = static_cast<Target*>(h);
    if (!t->flush() || !t->device->seek(t->pos)) return -1;
    const qint64 n = t->device->read(static_cast<char*>(buf), size);
    if (n > 0) t->pos += n;
    return tsize_t(n);
}
tsize_t writeProc(thandle_t h, tdata_t buf, tsize_t size) {
    auto* t = static_cast<Target*>(h);
    if (!t->pending.empty() && t->pendingAt + qint64(t->pending.size()) != t->pos && !t->flush())
        return -1;
    if (t->pending.empty()) t->pendingAt = t->pos;
    try {
        const char* b = static_cast<const char*>(buf);
        t->pending.insert(t->pending.end(), b, b + size);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    t->pos += size;
    t->end = std::max(t->end, t->pos);
    if (t->pending.size() >= Target::kBlock && !t->flush()) return -1;
    return size;
}
toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    auto* t = static_cast<Target*>(h);
    qint64 to = qint64(offset);
    if (whence == SEEK_CUR)
        to += t->pos;
    else if (whence == SEEK_END)
        to += t->end;
    if (to < 0) return toff_t(-1);
    t->pos = to;
    return toff_t(to);
}
int closeProc(thandle_t) {
    return 0;
} // the caller commits or cancels the file
toff_t sizeProc(thandle_t h) {
    return toff_t(static_cast<Target*>(h)->end);
}
int mapProc(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, tdata_t, toff_t) {}

int luma(QRgb c) {
    return 299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c);
}

// Adds c to found unless it is there; false once found holds more than limit colours.
bool note(QVector<QRgb>& found, QRgb c, int limit) {
    if (!found.contains(c)) found.push_back(c);
    return found.size() <= limit;
}

// The entries of a Mono picture in use: bit 0 for entry 0, bit 1 for entry 1. A byte that is
// not all ones holds a pixel of entry 0, one that is not all zeros a pixel of entry 1; the
// padding bits after the last pixel of a row are left out.
int monoEntriesUsed(const QImage& picture) {
    const int w = picture.width();
    const int full = w / 8;
    const uchar lastMask = uchar(0xFF << (8 - w % 8));
    int used = 0;
    for (int y = 0; y < picture.height() && used != 3; ++y) {
        const uchar* s = picture.constScanLine(y);
        uchar all = 0xFF, any = 0;
        for (int i = 0; i < full; ++i) {
            all &= s[i];
            any |= s[i];
        }
        if (w % 8) {
            all &= uchar(s[full] | ~lastMask);
            any |= uchar(s[full] & lastMask);
        }
        used |= (all != 0xFF ? 1 : 0) | (any != 0 ? 2 : 0);
    }
    return used;
}

// The distinct colours of a picture, up to limit + 1.
QVector<QRgb> distinctColours(const QImage& picture, int limit) {
    QVector<QRgb> found;
    if (picture.format() == QImage::Format_BGR888) {
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* s = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x, s += 3) {
                const QRgb c = qRgb(s[2], s[1], s[0]);
                if ((found.isEmpty() || found.back() != c) && !note(found, c, limit)) return found;
            }
        }
        return found;
    }
    // A palette picture: the colours of the entries in use, in the order of the entries.
    std::vector<bool> used(size_t(std::max(picture.colorCount(), 1)), false);
    if (picture.format() == QImage::Format_Mono) {
        const int entries = monoEntriesUsed(picture);
        used[0] = entries & 1;
        if (used.size() > 1) used[1] = (entries & 2) != 0;
    } else {
        std::array<bool, 256> seen{};
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* s = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x)
                seen[s[x]] = true;
        }
        for (size_t i = 0; i < used.size() && i < seen.size(); ++i)
            used[i] = seen[i];
    }
    for (size_t i = 0; i < used.size() && i < size_t(picture.colorCount()); ++i)
        if (used[i] && !note(found, picture.color(int(i)), limit)) return found;
    return found;
}

// How the rows of the picture become the rows of the file.
enum class RowKind {
    Copy,       // the picture's bytes as they are (8-bit palette, 1-bit Mono)
    Pack4,      // 8-bit indices packed two to a byte
    Pack1,      // 8-bit indices packed eight to a byte
    Rgb,        // B, G, R bytes turned to R, G, B
    BitsAsThey, // bilevel: Mono bits as they are
    BitsInvert, // bilevel: Mono bits inverted
    BitsFill,   // bilevel: every pixel the same, fill
    BitsLookup, // bilevel: 8-bit indices through black
    BitsCompare // bilevel: true colour pixels compared with dark
};

// The page as written: its tags and how its rows are made.
struct Page {
    int width = 0, height = 0, compression = COMPRESSION_NONE;
    int bitsPerSample = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    bool predictor = false;
    std::vector<std::uint16_t> map[3]; // the colour map of a palette page
    std::uint32_t rowsPerStrip = 0;
    std::size_t rowBytes = 0;
    RowKind kind = RowKind::Copy;
    uchar fill = 0;                        // BitsFill
    std::array<bool, 256> black{};         // BitsLookup
    uchar darkB = 0, darkG = 0, darkR = 0; // BitsCompare
    bool darkIsBlack = true;               // BitsCompare
};

// Gives a TIFF the page's tags; rows per strip once they are chosen.
void setTags(TIFF* tif, const Page& page) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(page.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(page.height));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 72.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 72.0f);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, page.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, page.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, page.photometric);
    if (page.predictor) TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (page.compression == COMPRESSION_CCITTFAX3) TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, 0);
    if (!page.map[0].empty())
        TIFFSetField(tif, TIFFTAG_COLORMAP, page.map[0].data(), page.map[1].data(),
                     page.map[2].data());
    if (page.rowsPerStrip) TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip);
}

// A bilevel page of a picture of at most two colours: 1 is the darker colour, written as black.
// A picture of one colour is all black when that colour is dark, else all white.
void planBilevel(const QImage& picture, const QVector<QRgb>& colours, Page& page) {
    QRgb dark = colours.value(0, qRgb(255, 255, 255));
    if (colours.size() == 2 && luma(colours[1]) < luma(colours[0])) dark = colours[1];
    const bool darkIsBlack = colours.size() == 2 || luma(dark) < luma(qRgb(128, 128, 128));
    page.bitsPerSample = 1;
    page.samples = 1;
    page.photometric = PHOTOMETRIC_MINISWHITE;
    page.rowBytes = (size_t(page.width) + 7) / 8;
    if (picture.format() == QImage::Format_Mono) {
        // Bit b means entry b: keep the bits when entry 1 is the black one, else invert them.
        const bool allSame = picture.colorCount() < 2 || picture.color(0) == picture.color(1);
        const bool entryOneBlack = !allSame && (picture.color(1) == dark) == darkIsBlack;
        page.kind = allSame         ? RowKind::BitsFill
                    : entryOneBlack ? RowKind::BitsAsThey
                                    : RowKind::BitsInvert;
        page.fill = darkIsBlack ? 0xFF : 0x00;
    } else if (picture.format() == QImage::Format_Indexed8) {
        page.kind = RowKind::BitsLookup;
        for (int i = 0; i < 256; ++i)
            page.black[size_t(i)] =
                ((i < picture.colorCount() ? picture.color(i) : QRgb(0)) == dark) == darkIsBlack;
    } else {
        page.kind = RowKind::BitsCompare;
        page.darkR = uchar(qRed(dark));
        page.darkG = uchar(qGreen(dark));
        page.darkB = uchar(qBlue(dark));
        page.darkIsBlack = darkIsBlack;
    }
}

void planColours(const QImage& picture, Page& page) {
    const int bits = dibBitsPerPixel(picture);
    if (bits > 8) {
        page.bitsPerSample = 8;
        page.samples = 3;
        page.photometric = PHOTOMETRIC_RGB;
        page.predictor = page.compression == COMPRESSION_LZW;
        page.rowBytes = size_t(page.width) * 3;
        page.kind = RowKind::Rgb;
        return;
    }
    const int tiffBits = bits == 1 ? 1 : bits == 4 ? 4 : 8;
    page.bitsPerSample = tiffBits;
    page.samples = 1;
    const QVector<QRgb> table = picture.colorTable();
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    if (tiffBits == 1 && table.size() == 2 && table[0] == black && table[1] == white) {
        page.photometric = PHOTOMETRIC_MINISBLACK;
    } else if (tiffBits == 1 && table.size() == 2 && table[0] == white && table[1] == black) {
        page.photometric = PHOTOMETRIC_MINISWHITE;
    } else {
        page.photometric = PHOTOMETRIC_PALETTE;
        for (auto& m : page.map)
            m.assign(size_t(1) << tiffBits, 0);
        for (int i = 0; i < table.size() && i < (1 << tiffBits); ++i) {
            page.map[0][size_t(i)] = std::uint16_t(qRed(table[i]) * 257);
            page.map[1][size_t(i)] = std::uint16_t(qGreen(table[i]) * 257);
            page.map[2][size_t(i)] = std::uint16_t(qBlue(table[i]) * 257);
        }
    }
    page.rowBytes = (size_t(page.width) * size_t(tiffBits) + 7) / 8;
    const bool sameLayout = tiffBits == 8 || picture.format() == QImage::Format_Mono;
    page.kind = sameLayout ? RowKind::Copy : tiffBits == 4 ? RowKind::Pack4 : RowKind::Pack1;
}

// B, G, R to R, G, B for pixels [from, w).
void swapRedBlueScalar(const uchar* s, uchar* d, int from, int w) {
    for (int x = from; x < w; ++x) {
        d[3 * x] = s[3 * x + 2];
        d[3 * x + 1] = s[3 * x + 1];
        d[3 * x + 2] = s[3 * x];
    }
}

#if defined(__x86_64__)
// Four pixels a step with one byte shuffle; the 16-byte loads and stores stay within the row
// (the 4 bytes past each step's 12 are rewritten by the next step).
__attribute__((target("ssse3"))) void swapRedBlueSsse3(const uchar* s, uchar* d, int w) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
    int x = 0;
    for (; 3 * x + 16 <= 3 * w; x += 4)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(d + 3 * x),
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x)), order));
    swapRedBlueScalar(s, d, x, w);
}
#endif

// B, G, R to R, G, B; s and d do not overlap.
void swapRedBlue(const uchar* s, uchar* d, int w) {
#if defined(__x86_64__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) return swapRedBlueSsse3(s, d, w);
#endif
    swapRedBlueScalar(s, d, 0, w);
}

// Row y of the picture as the file holds it, rowBytes long.
void fillRow(const QImage& picture, const Page& page, int y, uchar* d) {
    const uchar* s = picture.constScanLine(y);
    const int w = page.width;
    const size_t n = page.rowBytes;
    switch (page.kind) {
    case RowKind::Copy:
        std::memcpy(d, s, n);
        return;
    case RowKind::Pack4:
        std::memset(d, 0, n);
        for (int x = 0; x < w; ++x)
            d[x >> 1] |= uchar((s[x] & 0x0F) << ((x & 1) ? 0 : 4));
        return;
    case RowKind::Pack1:
        std::memset(d, 0, n);
        for (int x = 0; x < w; ++x)
            if (s[x]) d[x >> 3] |= uchar(0x80 >> (x & 7));
        return;
    case RowKind::Rgb:
        swapRedBlue(s, d, w);
        return;
    case RowKind::BitsAsThey:
        std::memcpy(d, s, n);
        break;
    case RowKind::BitsInvert:
        for (size_t i = 0; i < n; ++i)
            d[i] = uchar(~s[i]);
        break;
    case RowKind::BitsFill:
        std::memset(d, page.fill, n);
        break;
    case RowKind::BitsLookup:
        std::memset(d, 0, n);
        for (int x = 0; x < w; ++x)
            if (page.black[s[x]]) d[x >> 3] |= uchar(0x80 >> (x & 7));
        break;
    case RowKind::BitsCompare:
        std::memset(d, 0, n);
        for (int x = 0; x < w; ++x, s += 3)
            if ((s[0] == page.darkB && s[1] == page.darkG && s[2] == page.darkR) ==
                page.darkIsBlack)
                d[x >> 3] |= uchar(0x80 >> (x & 7));
        break;
    }
    if (w % 8) d[n - 1] &= uchar(0xFF << (8 - w % 8)); // bilevel padding bits are white
}

// The raw rows of a strip, back to back; gives their byte count.
size_t fillStrip(const QImage& picture, const Page& page, std::uint32_t strip, uchar* out) {
    const int y0 = int(strip * page.rowsPerStrip);
    const int rows = std::min(int(page.rowsPerStrip), page.height - y0);
    for (int i = 0; i < rows; ++i)
        fillRow(picture, page, y0 + i, out + size_t(i) * page.rowBytes);
    return size_t(rows) * page.rowBytes;
}

// Below this many raw bytes (a few milliseconds of any codec) a page is encoded on the calling
// thread alone: threads cost more than they save.
constexpr size_t kParallelBytes = size_t(512) << 10;
// Raw bytes of the strips a worker takes at a time.
constexpr size_t kChunkBytes = size_t(256) << 10;

int encoderThreads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

} // namespace

QString writeTiff(const QImage& source, QIODevice& device, int compression) {
    const QImage picture = toPixelStore(source);
    Page page;
    page.width = picture.width();
    page.height = picture.height();
    page.compression = compression;
    const bool fax = compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
                     compression == COMPRESSION_CCITTFAX4;
    if (fax) {
        const QVector<QRgb> colours = distinctColours(picture, 2);
        if (colours.size() > 2)
            return QStringLiteral("CCITT compression needs a picture of at most 2 colours");
        planBilevel(picture, colours, page);
    } else {
        planColours(picture, page);
    }

    Target target(&device);
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepFirstTiffError, &target.firstError);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreTiffWarning, nullptr);
    TIFF* tif = TIFFClientOpenExt("picture", "w", &target, readProc, writeProc, seekProc, closeProc,
                                  sizeProc, mapProc, unmapProc, options.get());
    if (!tif) return target.reason(QStringLiteral("cannot start the TIFF file"));
    std::unique_ptr<TIFF, void (*)(TIFF*)> closer(tif, TIFFClose);
    setTags(tif, page);
    page.rowsPerStrip = TIFFDefaultStripSize(tif, 0);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip);

    const std::uint32_t strips = TIFFNumberOfStrips(tif);
    const size_t stripBytes = page.rowBytes * page.rowsPerStrip;
    const size_t rawBytes = page.rowBytes * size_t(page.height);
    const int threads = encoderThreads();
    QString error;
    if (compression != COMPRESSION_NONE && threads > 1 && rawBytes >= kParallelBytes &&
        strips > 1) {
        StripPlan plan;
        plan.strips = strips;
        plan.stripsPerChunk = std::uint32_t(std::clamp<size_t>(
            std::min(kChunkBytes / stripBytes, size_t(strips) / size_t(4 * threads)), 1, strips));
        plan.stripBytes = stripBytes;
        plan.setTags = [&page](TIFF* t) { setTags(t, page); };
        plan.fillStrip = [&](std::uint32_t strip, uchar* out) {
            return fillStrip(picture, page, strip, out);
        };
        error = encodeStripsInParallel(
            plan, threads, [&](std::uint32_t strip, const uchar* data, size_t size) {
                if (TIFFWriteRawStrip(tif, strip, const_cast<uchar*>(data), tmsize_t(size)) !=
                    tmsize_t(size))
                    return target.reason(QStringLiteral("write error at strip %1").arg(strip));
                return QString();
            });
    } else {
        std::vector<uchar> raw;
        try {
            raw.resize(stripBytes);
        } catch (const std::bad_alloc&) {
            return QStringLiteral("out of memory");
        }
        for (std::uint32_t strip = 0; strip < strips && error.isEmpty(); ++strip) {
            const size_t size = fillStrip(picture, page, strip, raw.data());
            if (TIFFWriteEncodedStrip(tif, strip, raw.data(), tmsize_t(size)) != tmsize_t(size))
                error = target.reason(QStringLiteral("write error at strip %1").arg(strip));
        }
    }
    if (!error.isEmpty()) return error;
    if (!TIFFWriteDirectory(tif))
        return target.reason(QStringLiteral("cannot write the TIFF directory"));
    closer.reset();
    if (!target.flush() || !target.firstError.isEmpty())
        return target.reason(QStringLiteral("cannot write the TIFF file"));
    return {};
}

} // namespace imaging::writers
