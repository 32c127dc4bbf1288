/*
 * Builds complete image files byte by byte in memory, so decoders can be tested on BMP (plain,
 * RLE8, RLE4, 5-6-5 bitfields, OS/2 array, headerless), GEM XIMG, Targa, Sun raster, PCX and
 * uncompressed TIFF data. Small little- and big-endian writers and shared BMP header, colour-table
 * and row helpers sit in the anonymous namespace, and each public builder combines them and
 * returns the whole file as a QByteArray. palettePicture and greyPicture make indexed pictures
 * whose rows mix flat runs, alternations and per-pixel changes, so the run-length encoders reach
 * each of their branches. bmpFields565 and bmpRle8WithDeltas also fill, through a pointer, the
 * picture a correct decoder should give back. Indexed inputs are read one byte per pixel straight
 * from the scan lines.
 */
#include "encode_support.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace iotest {

namespace {

// Keeps only the low 16 bits of v, low byte first: 0x1234 gives the bytes 34 12.
void le16(QByteArray& out, unsigned v) {
    out += char(v & 0xFF);
    out += char(v >> 8 & 0xFF);
}
// Two le16 halves, low half first, so 0x00112233 becomes 33 22 11 00.
void le32(QByteArray& out, quint32 v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}
// Most significant byte first; GEM and Sun raster headers use this order.
void be16(QByteArray& out, unsigned v) {
    out += char(v >> 8 & 0xFF);
    out += char(v & 0xFF);
}
void be32(QByteArray& out, quint32 v) {
    be16(out, v >> 16);
    be16(out, v & 0xFFFF);
}

// The byte at x is the palette index only for one-byte-per-pixel images; nothing checks bounds, so
// callers keep x below the width.
uchar indexAt(const QImage& image, int x, int y) {
    return image.constScanLine(y)[x];
}

// BITMAPINFOHEADER.
QByteArray info40(int width, int height, int bits, quint32 compression, quint32 imageSize,
                  int colours) {
    // In this file compression is 0 for plain rows, 1 for RLE8, 2 for RLE4 and 3 when bitfield
    // masks follow the header.
    QByteArray info;
    le32(info, 40);
    le32(info, quint32(width));
    le32(info, quint32(height)); // negative for a top-down bitmap
    le16(info, 1);
    le16(info, unsigned(bits));
    le32(info, compression);
    le32(info, imageSize);
    // Both resolution fields carry one fixed value and the important-colours field is zero; no
    // builder here varies them.
    le32(info, 2835);
    le32(info, 2835);
    le32(info, quint32(colours));
    le32(info, 0);
    return info;
}

// Colour table entries blue, green, red, then a fourth byte unless `triples` (core header).
QByteArray colourTable(const QImage& indexed8, int entries, bool triples = false) {
    QByteArray table;
    for (int i = 0; i < entries; ++i) {
        // Entries past the picture's own colours are padded with black, so os2BitmapArray can ask
        // for 256 entries of a three-colour image.
        const QRgb c = i < indexed8.colorCount() ? indexed8.color(i) : qRgb(0, 0, 0);
        table += char(qBlue(c));
        table += char(qGreen(c));
        table += char(qRed(c));
        if (!triples) table += '\0';
    }
    return table;
}

// BITMAPFILEHEADER in front of the rest; `base` is added to the pixel offset.
QByteArray withFileHeader(const QByteArray& headers, const QByteArray& pixels, quint32 base = 0) {
    // Fourteen bytes: the signature, the total size, four reserved zero bytes written as one le32,
    // then the offset of the pixels.
    QByteArray file("BM");
    le32(file, quint32(14 + headers.size() + pixels.size()));
    le32(file, 0);
    // os2BitmapArray passes 14 so the offset counts from the array's start: 12 + 768 bytes of
    // headers give 14 + 780 = 794, plus 14 is 808.
    le32(file, base + quint32(14 + headers.size()));
    return file + headers + pixels;
}

// 8-bit rows padded to four bytes, bottom row first unless topDown.
QByteArray indexedRows(const QImage& indexed8, bool topDown) {
    // Rows round up to a multiple of four bytes: width 61 needs 64 bytes, three of them zero
    // padding.
    const int padded = (indexed8.width() + 3) / 4 * 4;
    QByteArray rows;
    for (int r = 0; r < indexed8.height(); ++r) {
        // Bottom-up order writes the last scan line first, matching a positive height in info40.
        const int y = topDown ? r : indexed8.height() - 1 - r;
        QByteArray row(reinterpret_cast<const char*>(indexed8.constScanLine(y)), indexed8.width());
        row.append(QByteArray(padded - indexed8.width(), '\0'));
        rows += row;
    }
    return rows;
}

// Length of the run of equal indices at x, at most `limit`.
int runAt(const QImage& image, int x, int y, int limit) {
    // Counts the pixel at x itself, so the result is at least 1; stops at the row's end, at the
    // limit or at the first different index.
    int n = 1;
    while (x + n < image.width() && n < limit && indexAt(image, x + n, y) == indexAt(image, x, y))
        ++n;
    return n;
}

// Length of the stretch at x where two indices alternate, at most `limit`.
int alternationAt(const QImage& image, int x, int y, int limit) {
    // Grows while each pixel equals the one two places back: indices 3 5 3 5 3 7 give 5, and two
    // equal first pixels give 1.
    if (x + 1 >= image.width() || indexAt(image, x, y) == indexAt(image, x + 1, y)) return 1;
    int n = 2;
    while (x + n < image.width() && n < limit &&
           indexAt(image, x + n, y) == indexAt(image, x + n - 2, y))
        ++n;
    return n;
}

// Length of the stretch at x where no two neighbours are equal, at most `limit`.
int literalAt(const QImage& image, int x, int y, int limit) {
    // Pixel x+n counts when it differs from its right neighbour or is the row's last: 1 2 3 3
    // gives 2, leaving the pair of 3s to a run. A start on a run still returns 1.
    int n = 0;
    while (x + n < image.width() && n < limit &&
           (x + n + 1 >= image.width() || indexAt(image, x + n, y) != indexAt(image, x + n + 1, y)))
        ++n;
    return std::max(n, 1);
}

// RLE8 and RLE4 data: encoded runs of one index, absolute runs of three or more changing
// indices, and for RLE4 the two-index form of encoded runs, for alternating indices and for one or
// two changing ones.
QByteArray rleData(const QImage& indexed8, bool four) {
    QByteArray data;
    // Rows go from the bottom, since bmpRle passes a positive height to info40.
    for (int y = indexed8.height() - 1; y >= 0; --y) {
        for (int x = 0; x < indexed8.width();) {
            const uchar v = indexAt(indexed8, x, y);
            // The count is a single byte, so runs stop at 255 and a longer run continues as a
            // second pair.
            const int run = runAt(indexed8, x, y, 255);
            if (run >= 2) {
                data += char(run);
                // An RLE4 encoded run alternates the two nibbles of its byte, so writing v in both
                // nibbles repeats one index.
                data += char(four ? v << 4 | v : v);
                x += run;
                continue;
            }
            // Only RLE4 can encode two alternating indices; RLE8 gets 1, which never passes the
            // test below.
            const int alternating = four ? alternationAt(indexed8, x, y, 255) : 1;
            // Alternations shorter than four fall through to the absolute or short-run branches.
            if (alternating >= 4) {
                data += char(alternating);
                // The first pixel goes in the high nibble and the second in the low one; x+1
                // exists because the alternation is at least four long.
                data += char(v << 4 | indexAt(indexed8, x + 1, y));
                x += alternating;
                continue;
            }
            // Absolute mode starts with a zero byte and needs a count of three or more, since
            // counts 0, 1 and 2 after a zero are the end-of-line, end-of-bitmap and delta escapes.
            const int n = literalAt(indexed8, x, y, 255);
            if (n >= 3) {
                QByteArray bytes;
                for (int k = 0; k < n; ++k) {
                    const uchar index = indexAt(indexed8, x + k, y);
                    // RLE4 packs two indices per byte, the first in the high nibble; an odd count
                    // leaves the last low nibble zero.
                    if (!four)
                        bytes += char(index);
                    else if (k % 2 == 0)
                        bytes += char(index << 4);
                    else
                        bytes[bytes.size() - 1] = char(uchar(bytes.back()) | index);
                }
                // Absolute data is padded to an even byte count: five RLE4 pixels take three bytes
                // plus one pad, three RLE8 pixels three bytes plus one.
                if (bytes.size() % 2) bytes += '\0';
                data += '\0';
                data += char(n);
                data += bytes;
                x += n;
            } else if (four) {
                // One or two changing RLE4 pixels become an encoded run of n over the pair v,
                // second; for n of 1 the low nibble is never used.
                const uchar second = n == 2 ? indexAt(indexed8, x + 1, y) : 0;
                data += char(n);
                data += char(v << 4 | second);
                x += n;
            } else {
                // RLE8 writes each such pixel as a run of one, so a stretch of two takes two
                // passes of the loop.
                data += char(1);
                data += char(v);
                x += 1;
            }
        }
        // Every row ends with this escape, the last one too, before the end-of-bitmap escape.
        data += QByteArray("\0\0", 2); // end of line
    }
    data += QByteArray("\0\1", 2); // end of bitmap
    return data;
}

QByteArray bmpRle(const QImage& indexed8, bool four) {
    const QByteArray pixels = rleData(indexed8, four);
    // The table holds just the picture's own colours, and the colours-used field says the same.
    const int entries = indexed8.colorCount();
    // Four bits with compression 2 for RLE4, eight bits with compression 1 for RLE8.
    return withFileHeader(info40(indexed8.width(), indexed8.height(), four ? 4 : 8, four ? 2 : 1,
                                 quint32(pixels.size()), entries) +
                              colourTable(indexed8, entries),
                          pixels);
}

} // namespace

QImage palettePicture(int width, int height, int colours) {
    // Each palette entry is a point of a six-level cube in steps of 51, so i = 7 gives (51, 51, 0)
    // and 216 entries fill the cube.
    Q_ASSERT(colours >= 3 && colours <= 216 && colours != 7);
    QImage image(width, height, QImage::Format_Indexed8);
    QVector<QRgb> palette;
    for (int i = 0; i < colours; ++i)
        palette << qRgb(i % 6 * 51, i / 6 % 6 * 51, i / 36 % 6 * 51);
    image.setColorTable(palette);
    // Left third: one index per row, which run-length codes as runs; middle third: two indices
    // alternating by column; right third: a new index almost every pixel. With 10 colours, row 1
    // is 5 on the left and 6, 7, 6, 7 in the middle.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(x < width / 3       ? y * 5 % colours
                                         : x < width * 2 / 3 ? (y * 5 + 1 + x % 2) % colours
                                                             : (x * 7 + y * 3) % colours);
    return image;
}

QImage greyPicture(int width, int height) {
    // A full 256-step grey ramp; the left half is flat per row and the right half changes at each
    // pixel.
    QImage image(width, height, QImage::Format_Indexed8);
    QVector<QRgb> grey;
    for (int i = 0; i < 256; ++i)
        grey << qRgb(i, i, i);
    image.setColorTable(grey);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(x < width / 2 ? y * 40 % 256 : (x * 13 + y * 7) % 256);
    return image;
}

// Uncompressed 8-bit rows; a top-down file stores a negative height and its rows in picture order.
QByteArray bmpIndexed(const QImage& indexed8, bool topDown) {
    const QByteArray pixels = indexedRows(indexed8, topDown);
    const int entries = indexed8.colorCount();
    return withFileHeader(info40(indexed8.width(), topDown ? -indexed8.height() : indexed8.height(),
                                 8, 0, quint32(pixels.size()), entries) +
                              colourTable(indexed8, entries),
                          pixels);
}

QByteArray bmpRle8(const QImage& indexed8) {
    return bmpRle(indexed8, false);
}

QByteArray bmpRle4(const QImage& indexed8) {
    // RLE4 stores indices in four bits, so only sixteen colours fit.
    Q_ASSERT(indexed8.colorCount() <= 16);
    return bmpRle(indexed8, true);
}

QByteArray bmpFields565(const QImage& picture, QImage* decoded) {
    // decoded receives what a 5-6-5 decoder should produce, built pixel by pixel next to the
    // encoding.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    *decoded = QImage(rgb.size(), QImage::Format_RGB888);
    // Scales a reduced level back to 0..255 with rounding: red 16 of 31 gives lround(131.6) = 132.
    auto level = [](int v, int max) { return int(std::lround(v * 255.0 / max)); };
    // Two bytes per pixel, rows padded to four bytes: width 3 takes 6 bytes, rounded to 8.
    const int padded = (rgb.width() * 2 + 3) / 4 * 4;
    QByteArray pixels;
    for (int y = rgb.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            // Keeps the top 5, 6 and 5 bits of red, green and blue, which the shifts below place
            // under the three masks.
            const int r = qRed(c) >> 3, g = qGreen(c) >> 2, b = qBlue(c) >> 3;
            le16(row, unsigned(r << 11 | g << 5 | b));
            decoded->setPixel(x, y, qRgb(level(r, 31), level(g, 63), level(b, 31)));
        }
        row.append(QByteArray(padded - row.size(), '\0'));
        pixels += row;
    }
    // Compression 3 with a zero colour count; the three masks follow the 40-byte header and
    // withFileHeader counts them in the pixel offset.
    QByteArray headers = info40(rgb.width(), rgb.height(), 16, 3, quint32(pixels.size()), 0);
    le32(headers, 0xF800);
    le32(headers, 0x07E0);
    le32(headers, 0x001F);
    return withFileHeader(headers, pixels);
}

QByteArray os2BitmapArray(const QImage& indexed8) {
    // A 12-byte core header with 16-bit width and height, followed by all 256 colour triples
    // whatever the picture's colour count.
    QByteArray core;
    le32(core, 12);
    le16(core, unsigned(indexed8.width()));
    le16(core, unsigned(indexed8.height()));
    le16(core, 1);
    le16(core, 8);
    // The bitmap's offsets count from the start of the array.
    const QByteArray bitmap =
        withFileHeader(core + colourTable(indexed8, 256, true), indexedRows(indexed8, false), 14);
    QByteArray array("BA");
    le32(array, 14 + 14 + 12); // the array header with the first bitmap's headers
    le32(array, 0);            // no next bitmap
    // Two 16-bit zeros close the array header before the embedded bitmap file.
    le16(array, 0);
    le16(array, 0);
    return array + bitmap;
}

QByteArray headerlessDib(const QImage& indexed8) {
    // Starts directly with the 40-byte info header, then the colour table and bottom-up rows, with
    // no file header.
    const QByteArray pixels = indexedRows(indexed8, false);
    const int entries = indexed8.colorCount();
    return info40(indexed8.width(), indexed8.height(), 8, 0, quint32(pixels.size()), entries) +
           colourTable(indexed8, entries) + pixels;
}

QByteArray bmpRle8WithDeltas(QImage* expected) {
    // Rows from the bottom; "." is a skipped pixel.
    //   row 3  1 2 1 . . .   absolute run of three, end of bitmap
    //   row 2  . . . . 1 1   reached by the delta from row 1
    //   row 1  2 2 . . . .   delta right 2 and up 1, then two 1s, end of line
    //   row 0  1 1 1 1 1 1
    const QByteArray pixels = QByteArray::fromHex("0601 0000"
                                                  "0202 00020201 0201 0000"
                                                  "0003 010201 00 0001");
    QImage image(6, 4, QImage::Format_Indexed8);
    image.setColorTable({qRgb(10, 20, 30), qRgb(255, 0, 0), qRgb(0, 255, 0)});
    const char* rows[4] = {"121000", "000011", "220000", "111111"}; // top row first
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            image.scanLine(y)[x] = uchar(rows[y][x] - '0');
    *expected = image;
    // Compression 1 with three colours, matching the three-entry table.
    return withFileHeader(info40(6, 4, 8, 1, quint32(pixels.size()), 3) + colourTable(image, 3),
                          pixels);
}

QByteArray gemXimg(const QImage& indexed8, int planes) {
    // Each index must fit in the given number of planes.
    Q_ASSERT(indexed8.colorCount() <= 1 << planes);
    const int entries = 1 << planes;
    QByteArray file;
    // The header length in 16-bit words counts eight fixed words, two for the tag, one for the
    // colour model and three per palette entry: two planes give 8 + 3 + 12 = 23.
    for (unsigned word : {1u, 8u + 3u + 3u * unsigned(entries), unsigned(planes), 2u, 85u, 85u,
                          unsigned(indexed8.width()), unsigned(indexed8.height())})
        be16(file, word);
    file += "XIMG";
    be16(file, 0); // RGB
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < indexed8.colorCount() ? indexed8.color(i) : qRgb(0, 0, 0);
        for (int level : {qRed(c), qGreen(c), qBlue(c)}) {
            // Levels must be multiples of 51 so they map exactly onto 0..1000: 255 becomes 1000
            // and 102 becomes 400; palettePicture makes only such levels.
            Q_ASSERT(level % 51 == 0);
            be16(file, unsigned(level / 51 * 200));
        }
    }
    // Each line holds every plane in turn, the lowest bit first, as one literal run.
    const int lineBytes = (indexed8.width() + 7) / 8;
    // The literal's length is a single byte, which bounds the width at 2040 pixels.
    Q_ASSERT(lineBytes <= 255);
    for (int y = 0; y < indexed8.height(); ++y)
        for (int p = 0; p < planes; ++p) {
            file += '\x80';
            file += char(lineBytes);
            for (int b = 0; b < lineBytes; ++b) {
                uchar byte = 0;
                // The first pixel of each byte takes the most significant bit; plane p gets bit p
                // of the index, so index 5 sets planes 0 and 2.
                for (int bit = 0; bit < 8 && b * 8 + bit < indexed8.width(); ++bit)
                    if (indexAt(indexed8, b * 8 + bit, y) >> p & 1) byte |= uchar(0x80 >> bit);
                file += char(byte);
            }
        }
    return file;
}

QByteArray targaGreyAlpha(const QImage& grey, bool rle, bool topDown) {
    QByteArray file;
    file += '\0'; // no identification field
    file += '\0'; // no colour map
    // Image type 3 for raw grey, 11 for its run-length form.
    file += char(rle ? 11 : 3);
    file += QByteArray(5, '\0'); // colour map description
    // Zero origin in x and y.
    le16(file, 0);
    le16(file, 0);
    le16(file, unsigned(grey.width()));
    le16(file, unsigned(grey.height()));
    // Sixteen bits per pixel: a grey byte followed by an alpha byte.
    file += char(16);
    // Bit 0x20 marks the first row as the top one, matching the row order below.
    file += char(8 | (topDown ? 0x20 : 0)); // 8 alpha bits, origin
    // Alpha is opaque over the runs of the picture and changes at every pixel elsewhere.
    auto alpha = [&](int x) { return uchar(x < grey.width() / 2 ? 255 : x * 8 % 256); };
    for (int r = 0; r < grey.height(); ++r) {
        const int y = topDown ? r : grey.height() - 1 - r;
        for (int x = 0; x < grey.width();) {
            // Two pixels count as equal only when both grey and alpha match.
            auto same = [&](int a, int b) {
                return indexAt(grey, a, y) == indexAt(grey, b, y) && alpha(a) == alpha(b);
            };
            int n = 1;
            if (rle) {
                while (x + n < grey.width() && n < 128 && same(x, x + n))
                    ++n;
                if (n >= 2) {
                    // Run packets hold up to 128 pixels: the high bit plus n-1, so five equal
                    // pixels give 0x84 and one pixel pair follows.
                    file += char(0x80 | (n - 1));
                    file += char(indexAt(grey, x, y));
                    file += char(alpha(x));
                    x += n;
                    continue;
                }
                // A raw packet grows while neighbours differ and stops before a pair that starts a
                // run; its header is n-1 without the high bit.
                while (x + n < grey.width() && n < 128 && !same(x + n - 1, x + n))
                    ++n;
                file += char(n - 1);
            } else {
                // Without compression the whole row goes out in one piece with no packet header.
                n = grey.width();
            }
            // Raw packets and uncompressed rows both store each pixel as grey then alpha.
            for (int k = x; k < x + n; ++k) {
                file += char(indexAt(grey, k, y));
                file += char(alpha(k));
            }
            x += n;
        }
    }
    return file;
}

QByteArray targaWithFooter(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Twelve fixed bytes: no identification field, no colour map, image type byte 2, then zeros
    // for the colour map description and the origin.
    QByteArray file = QByteArray::fromHex("000002 0000000000 00000000");
    le16(file, unsigned(rgb.width()));
    le16(file, unsigned(rgb.height()));
    file += char(24);
    // A zero descriptor: no alpha bits and bottom-up rows, matching the loop below.
    file += '\0'; // bottom-up
    for (int y = rgb.height() - 1; y >= 0; --y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            file += char(qBlue(c));
            file += char(qGreen(c));
            file += char(qRed(c));
        }
    // Twenty-six footer bytes: two zero offsets, the format's seventeen-character signature with
    // its dot, and a final zero.
    le32(file, 0); // no extension area
    le32(file, 0); // no developer area
    file += QByteArray("TRUEVISION-XFILE.", 17);
    file += '\0';
    return file;
}

QByteArray sunRle(const QImage& picture, int depth) {
    Q_ASSERT(depth == 24 || depth == 32);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Rows round up to whole 16-bit words: width 3 at 24 bits is 9 bytes, stored as 10.
    const int rowBytes = (rgb.width() * depth + 15) / 16 * 2;
    QByteArray raw;
    for (int y = 0; y < rgb.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            // A 32-bit pixel carries a zero byte before blue, green and red.
            if (depth == 32) row += '\0';
            row += char(qBlue(c));
            row += char(qGreen(c));
            row += char(qRed(c));
        }
        row.append(QByteArray(rowBytes - row.size(), '\0'));
        raw += row;
    }
    // 0x80 N V is N + 1 bytes V; 0x80 0 is one byte 0x80; any other byte stands for itself.
    QByteArray data;
    // Runs over the whole padded raster, so they can cross row ends; a run stops at 256 bytes
    // because its length is stored as n-1 in one byte.
    for (int i = 0; i < raw.size();) {
        const char v = raw[i];
        int n = 1;
        while (i + n < raw.size() && n < 256 && raw[i + n] == v)
            ++n;
        // A lone 0x80 must be escaped; any run of 0x80 or any run of three or more takes the
        // three-byte form, so 80 80 becomes 80 01 80.
        if (v == '\x80' && n == 1) {
            data += QByteArray("\x80\0", 2);
        } else if (n >= 3 || v == '\x80') {
            data += '\x80';
            data += char(n - 1);
            data += v;
        } else {
            data += QByteArray(n, v);
        }
        i += n;
    }
    QByteArray file;
    // Eight big-endian header words: the format's magic number, width, height, depth, encoded
    // length, the type word 2 and two zeros.
    for (quint32 word : {0x59A66A95u, quint32(rgb.width()), quint32(rgb.height()), quint32(depth),
                         quint32(data.size()), 2u, 0u, 0u})
        be32(file, word);
    return file + data;
}

QByteArray pcxFile(const QImage& picture, const PcxLayout& layout) {
    const int w = picture.width(), h = picture.height();
    // Above eight bits, each plane holds one colour channel of a truecolour pixel.
    const int depth = layout.bits * layout.planes;
    const int leastBytes = (w * layout.bits + 7) / 8;
    // A negative padding forces an odd count, otherwise it rounds up to even and adds padding:
    // width 5 at 8 bits gives 5, 6 or, with padding 2, 8 bytes.
    const int lineBytes =
        layout.padding < 0 ? (leastBytes | 1) : (leastBytes + 1) / 2 * 2 + layout.padding;
    // Only truecolour layouts convert; indexed layouts read the picture's own bytes.
    const QImage argb = depth > 8 ? picture.convertToFormat(QImage::Format_ARGB32) : QImage();
    // The planes of one row, one after the other; the bytes past the pixels hold junk.
    const auto scanLine = [&](int y) {
        // Bytes past the pixels keep 0xA5, so a decoder that reads padding as pixels is visible.
        QByteArray line(lineBytes * layout.planes, char(0xA5));
        for (int p = 0; p < layout.planes; ++p) {
            char* plane = line.data() + p * lineBytes;
            if (depth > 8) {
                // Plane 0 to 3 take red, green, blue and alpha, in that order.
                const int shift[] = {16, 8, 0, 24}; // red, green, blue, alpha of a QRgb
                for (int x = 0; x < w; ++x)
                    plane[x] = char(argb.pixel(x, y) >> shift[p] & 0xFF);
                continue;
            }
            if (layout.bits == 8) {
                std::memcpy(plane, picture.constScanLine(y), size_t(w));
                continue;
            }
            // Bits of each byte from the most significant; plane p holds bit p of one-bit indices.
            std::memset(plane, 0, size_t(leastBytes));
            const int perByte = 8 / layout.bits;
            for (int x = 0; x < w; ++x) {
                const unsigned index = indexAt(picture, x, y);
                // With several planes, plane p stores bit p of each index; a single plane stores
                // the whole index.
                const unsigned value = layout.planes > 1 ? (index >> p & 1) : index;
                // At 2 bits, pixel 1 of a byte shifts by 8 - 2 × 2 = 4; at 1 bit, pixel 0 shifts
                // by 7.
                const int shift = 8 - layout.bits * (x % perByte + 1);
                plane[x / perByte] = char(uchar(plane[x / perByte]) | value << shift);
            }
        }
        return line;
    };
    QByteArray stream;
    for (int y = 0; y < h; ++y)
        stream += scanLine(y);

    QByteArray file;
    // Header start: the marker byte, the layout's version, 0 for raw or 1 for run-length data,
    // then bits per pixel per plane.
    file += char(0x0A);
    file += char(layout.version);
    file += char(layout.coding == PcxLayout::Coding::Raw ? 0 : 1);
    file += char(layout.bits);
    // The window edges are inclusive, so a 40-wide picture at left 0 ends at 39; two resolution
    // values of 72 follow.
    for (int v : {layout.left, layout.top, layout.left + w - 1, layout.top + h - 1, 72, 72})
        le16(file, unsigned(v));
    for (int i = 0; i < 16; ++i) {
        // The 16-entry header palette is filled only up to four bits per pixel; deeper pictures
        // get black entries.
        const QRgb c = depth <= 4 && i < picture.colorCount() ? picture.color(i) : qRgb(0, 0, 0);
        file += char(qRed(c));
        file += char(qGreen(c));
        file += char(qBlue(c));
    }
    // A reserved zero, the plane count, bytes per plane line and the palette flag, then zeros up
    // to 128 bytes.
    file += '\0';
    file += char(layout.planes);
    le16(file, unsigned(lineBytes));
    le16(file, 1); // colour palette
    file += QByteArray(128 - file.size(), '\0');
    if (layout.coding == PcxLayout::Coding::Raw) {
        file += stream;
    } else {
        // A run stops at a scan line's end unless the layout lets it go on.
        const int lineLength = lineBytes * layout.planes;
        for (int i = 0; i < stream.size();) {
            // A count lives in the six low bits, so runs stop at 63; unless the layout allows it,
            // they also stop at the end of a scan line of all planes.
            const int limit = layout.coding == PcxLayout::Coding::RunsAcrossLines
                                  ? 63
                                  : std::min(63, lineLength - i % lineLength);
            int n = 1;
            while (i + n < stream.size() && n < limit && stream[i + n] == stream[i])
                ++n;
            // A single byte of 0xC0 or more would read as a count, so it gets a count of one: 0xC5
            // becomes C1 C5, while 0xA5 stands alone.
            if (n > 1 || uchar(stream[i]) >= 0xC0) file += char(0xC0 | n);
            file += stream[i];
            i += n;
        }
    }
    // Only an 8-bit single-plane picture gets the trailing palette: the gap bytes, a 0x0C marker,
    // then 256 RGB triples.
    if (depth == 8 && layout.trailingPalette) {
        file += QByteArray(layout.paletteGap, '\0');
        file += '\x0C';
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < picture.colorCount() ? picture.color(i) : qRgb(0, 0, 0);
            file += char(qRed(c));
            file += char(qGreen(c));
            file += char(qBlue(c));
        }
    }
    return file;
}

QByteArray pcx8(const QImage& indexed8) {
    // The default PcxLayout values decide the version, coding and padding.
    return pcxFile(indexed8, PcxLayout{});
}

QByteArray tiffRgb4(const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    // Four bits per sample and three samples per pixel: width 3 takes 36 bits, rounded to 5 bytes.
    const int rowBytes = (w * 3 * 4 + 7) / 8;
    // The directory begins at 8: two bytes of count, ten 12-byte entries and a four-byte next
    // offset end at 134, where the three bit counts go; six bytes later, at 140, the pixels start.
    const quint32 entries = 10, bitsAt = 8 + 2 + entries * 12 + 4, pixelsAt = bitsAt + 6;
    QByteArray file("II*\0", 4);
    le32(file, 8);
    le16(file, entries);
    const auto entry = [&file](unsigned tag, unsigned type, quint32 count, quint32 value) {
        le16(file, tag);
        le16(file, type);
        le32(file, count);
        le32(file, value); // a SHORT value sits in the first two bytes
    };
    const unsigned kShort = 3, kLong = 4;
    entry(256, kLong, 1, quint32(w));
    entry(257, kLong, 1, quint32(h));
    // Three SHORT values do not fit the four-byte value field, so it holds the offset of the three
    // 4s written after the directory.
    entry(258, kShort, 3, bitsAt);
    entry(259, kShort, 1, 1); // no compression
    entry(262, kShort, 1, 2); // RGB
    entry(273, kLong, 1, pixelsAt);
    entry(277, kShort, 1, 3);
    // Rows per strip equals the height, so the picture is a single strip of rowBytes × h bytes at
    // pixelsAt.
    entry(278, kLong, 1, quint32(h));
    entry(279, kLong, 1, quint32(rowBytes * h));
    entry(284, kShort, 1, 1); // samples of a pixel together
    // A zero next-directory offset ends the file's only directory.
    le32(file, 0);
    for (int i = 0; i < 3; ++i)
        le16(file, 4);
    for (int y = 0; y < h; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = picture.pixel(x, y);
            // Each sample keeps the top four bits of its 8-bit channel.
            const int samples[] = {qRed(c) >> 4, qGreen(c) >> 4, qBlue(c) >> 4};
            for (int k = 0; k < 3; ++k) {
                const int n = x * 3 + k;
                // Sample n of a row goes in byte n/2, even n in the high nibble: the red of pixel
                // 1 is sample 3, the low nibble of byte 1.
                row[n / 2] = char(uchar(row[n / 2]) | samples[k] << (n % 2 ? 0 : 4));
            }
        }
        file += row;
    }
    return file;
}

} // namespace iotest
