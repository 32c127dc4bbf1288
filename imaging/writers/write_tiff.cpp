#include "write_tiff.h"

#include "imaging/pixel_store.h"

#include <QIODevice>

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace imaging::writers {

namespace {

struct Target {
    QIODevice* device;
    QString firstError;
};

tsize_t readProc(thandle_t h, tdata_t buf, tsize_t size) {
    return tsize_t(static_cast<Target*>(h)->device->read(static_cast<char*>(buf), size));
}
tsize_t writeProc(thandle_t h, tdata_t buf, tsize_t size) {
    return tsize_t(static_cast<Target*>(h)->device->write(static_cast<const char*>(buf), size));
}
toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    QIODevice* d = static_cast<Target*>(h)->device;
    qint64 to = qint64(offset);
    if (whence == SEEK_CUR)
        to += d->pos();
    else if (whence == SEEK_END)
        to += d->size();
    if (to < 0 || !d->seek(to)) return toff_t(-1);
    return toff_t(to);
}
int closeProc(thandle_t) {
    return 0;
} // the caller commits or cancels the file
toff_t sizeProc(thandle_t h) {
    return toff_t(static_cast<Target*>(h)->device->size());
}
int mapProc(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, tdata_t, toff_t) {}

int onError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* target = static_cast<Target*>(user);
    if (target->firstError.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        target->firstError = QString::fromLocal8Bit(text);
        if (module && *module) target->firstError.prepend(QString::fromLocal8Bit(module) + ": ");
    }
    return 1;
}
int onWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

int luma(QRgb c) {
    return 299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c);
}

// The distinct colours of a picture, up to limit + 1.
QVector<QRgb> distinctColours(const QImage& picture, int limit) {
    QVector<QRgb> found;
    auto note = [&](QRgb c) {
        if (!found.contains(c)) found.push_back(c);
        return found.size() <= limit;
    };
    if (picture.format() == QImage::Format_BGR888) {
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* s = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x, s += 3) {
                const QRgb c = qRgb(s[2], s[1], s[0]);
                if ((found.isEmpty() || found.back() != c) && !note(c)) return found;
            }
        }
        return found;
    }
    // A palette picture: the colours of the entries in use.
    std::vector<bool> used(size_t(std::max(picture.colorCount(), 1)), false);
    for (int y = 0; y < picture.height(); ++y) {
        if (picture.format() == QImage::Format_Mono) {
            for (int x = 0; x < picture.width(); ++x)
                used[picture.constScanLine(y)[x >> 3] >> (7 - (x & 7)) & 1 ? 1 : 0] = true;
        } else {
            const uchar* s = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x)
                used[s[x]] = true;
        }
    }
    for (size_t i = 0; i < used.size() && i < size_t(picture.colorCount()); ++i)
        if (used[i] && !note(picture.color(int(i)))) return found;
    return found;
}

// A bilevel copy of a picture of at most two colours: 1 is the darker colour, written as black.
// A picture of one colour is all black when that colour is dark, else all white.
std::vector<uchar> bilevelRows(const QImage& picture, const QVector<QRgb>& colours,
                               std::int64_t rowBytes) {
    QRgb dark = colours.value(0, qRgb(255, 255, 255));
    if (colours.size() == 2 && luma(colours[1]) < luma(colours[0])) dark = colours[1];
    const bool darkIsBlack = colours.size() == 2 || luma(dark) < luma(qRgb(128, 128, 128));
    const int w = picture.width();
    std::vector<uchar> rows(size_t(rowBytes * picture.height()), 0);
    if (picture.format() == QImage::Format_Mono) {
        // Bit b means entry b: keep the bits when entry 1 is the black one, else invert them.
        const bool entryOneBlack = picture.colorCount() == 2 &&
                                   (picture.color(1) == dark) == darkIsBlack &&
                                   picture.color(0) != picture.color(1);
        const bool allSame = picture.colorCount() < 2 || picture.color(0) == picture.color(1);
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* s = picture.constScanLine(y);
            uchar* d = rows.data() + rowBytes * y;
            for (std::int64_t i = 0; i < rowBytes; ++i)
                d[i] = allSame         ? uchar(darkIsBlack ? 0xFF : 0x00)
                       : entryOneBlack ? s[i]
                                       : uchar(~s[i]);
            if (w % 8) d[rowBytes - 1] &= uchar(0xFF << (8 - w % 8));
        }
        return rows;
    }
    for (int y = 0; y < picture.height(); ++y) {
        uchar* d = rows.data() + rowBytes * y;
        for (int x = 0; x < w; ++x)
            if ((picture.pixel(x, y) == dark) == darkIsBlack) d[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return rows;
}

} // namespace

QString writeTiff(const QImage& source, QIODevice& device, int compression) {
    const QImage picture = toPixelStore(source);
    const int w = picture.width(), h = picture.height();
    const bool fax = compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
                     compression == COMPRESSION_CCITTFAX4;
    QVector<QRgb> faxColours;
    if (fax) {
        faxColours = distinctColours(picture, 2);
        if (faxColours.size() > 2)
            return QStringLiteral("CCITT compression needs a picture of at most 2 colours");
    }

    Target target{&device, {}};
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, &target);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, &target);
    TIFF* tif = TIFFClientOpenExt("picture", "w", &target, readProc, writeProc, seekProc, closeProc,
                                  sizeProc, mapProc, unmapProc, options.get());
    if (!tif)
        return target.firstError.isEmpty() ? QStringLiteral("cannot start the TIFF file")
                                           : target.firstError;
    std::unique_ptr<TIFF, void (*)(TIFF*)> closer(tif, TIFFClose);

    const int bits = dibBitsPerPixel(picture);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(h));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 72.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 72.0f);

    // Each row as it goes to libtiff.
    std::vector<uchar> bilevel;
    std::vector<uchar> line;
    std::int64_t rowBytes = 0;
    std::vector<std::uint16_t> map[3];
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    int mode =
        0; // 0 bilevel rows, 1 picture rows as they are, 2 packed 4-bit, 3 packed 1-bit, 4 RGB
    if (fax) {
        rowBytes = (w + 7) / 8;
        bilevel = bilevelRows(picture, faxColours, rowBytes);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        if (compression == COMPRESSION_CCITTFAX3) TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, 0);
        mode = 0;
    } else if (bits <= 8) {
        const int tiffBits = bits == 1 ? 1 : bits == 4 ? 4 : 8;
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, tiffBits);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        const QVector<QRgb> table = picture.colorTable();
        if (tiffBits == 1 && table.size() == 2 && table[0] == black && table[1] == white) {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        } else if (tiffBits == 1 && table.size() == 2 && table[0] == white && table[1] == black) {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        } else {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
            for (auto& m : map)
                m.assign(size_t(1) << tiffBits, 0);
            for (int i = 0; i < table.size() && i < (1 << tiffBits); ++i) {
                map[0][size_t(i)] = std::uint16_t(qRed(table[i]) * 257);
                map[1][size_t(i)] = std::uint16_t(qGreen(table[i]) * 257);
                map[2][size_t(i)] = std::uint16_t(qBlue(table[i]) * 257);
            }
            TIFFSetField(tif, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
        }
        rowBytes = (std::int64_t(w) * tiffBits + 7) / 8;
        const bool sameLayout = tiffBits == 8 || picture.format() == QImage::Format_Mono;
        mode = sameLayout ? 1 : tiffBits == 4 ? 2 : 3;
    } else {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        if (compression == COMPRESSION_LZW)
            TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        rowBytes = std::int64_t(w) * 3;
        mode = 4;
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    line.assign(size_t(rowBytes), 0);

    for (int y = 0; y < h; ++y) {
        const uchar* src = picture.constScanLine(y);
        uchar* d = line.data();
        switch (mode) {
        case 0:
            std::memcpy(d, bilevel.data() + rowBytes * y, size_t(rowBytes));
            break;
        case 1:
            std::memcpy(d, src, size_t(rowBytes));
            break;
        case 2:
            std::memset(d, 0, size_t(rowBytes));
            for (int x = 0; x < w; ++x)
                d[x >> 1] |= uchar((src[x] & 0x0F) << ((x & 1) ? 0 : 4));
            break;
        case 3:
            std::memset(d, 0, size_t(rowBytes));
            for (int x = 0; x < w; ++x)
                if (src[x]) d[x >> 3] |= uchar(0x80 >> (x & 7));
            break;
        case 4:
            for (int x = 0; x < w; ++x, src += 3, d += 3)
                d[0] = src[2], d[1] = src[1], d[2] = src[0];
            break;
        }
        if (TIFFWriteScanline(tif, line.data(), std::uint32_t(y), 0) < 0)
            return target.firstError.isEmpty() ? QStringLiteral("write error at row %1").arg(y)
                                               : target.firstError;
    }
    if (!TIFFWriteDirectory(tif))
        return target.firstError.isEmpty() ? QStringLiteral("cannot write the TIFF directory")
                                           : target.firstError;
    closer.reset();
    if (!target.firstError.isEmpty()) return target.firstError;
    return {};
}

} // namespace imaging::writers
