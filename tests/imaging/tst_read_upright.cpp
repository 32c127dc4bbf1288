// Pictures open as they are meant to be seen: a picture written here with each of the eight
// orientations (TIFF's tag, EXIF in a PNG or a JPEG) reads back upright, pixel for pixel (block
// for block for JPEG); transparent and translucent pixels read as laid on white.
#include "../test_data.h"
#include "held.h"
#include "imaging/dib.h"
#include "orientation_support.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>

using namespace imaging;

namespace {

// 5 x 3 pixels, each a different colour.
QImage storedPicture() {
    QImage p(5, 3, QImage::Format_BGR888);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, qRgb(40 * x + 10, 70 * y + 20, 200 - 30 * x - 50 * y));
    return p;
}

bool writeTiff(const QString& path, const QImage& picture, int orientation) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, picture.width());
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, picture.height());
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    bool written = true;
    for (int y = 0; y < rgb.height(); ++y)
        written =
            written && TIFFWriteScanline(tif, const_cast<uchar*>(rgb.constScanLine(y)), y) >= 0;
    TIFFClose(tif);
    return written;
}

quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xffffffffu;
    for (char c : data) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

QByteArray be32(quint32 v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

// A PNG of the picture with an eXIf chunk (big-endian EXIF, one entry: the orientation) placed
// right after the header chunk.
QByteArray pngWithExif(const QImage& picture, int orientation) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QByteArray exif("MM\0*\0\0\0\x08\0\x01", 10);
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8) + char(0) + char(orientation) +
            QByteArray(2, '\0') + QByteArray(4, '\0');
    const QByteArray body = "eXIf" + exif;
    const QByteArray chunk = be32(quint32(exif.size())) + body + be32(crc32(body));
    return png.insert(8 + 25, chunk); // signature, then IHDR's 25 bytes
}

// A JPEG of the picture with an APP1 Exif segment (little-endian EXIF) right after the start.
QByteArray jpegWithExif(const QImage& picture, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 100);
    QByteArray exif("Exif\0\0II*\0\x08\0\0\0\x01\0", 16);
    exif += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8) + char(orientation) + QByteArray(3, '\0') +
            QByteArray(4, '\0');
    const int length = int(exif.size()) + 2;
    const QByteArray segment = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length) + exif;
    return jpeg.insert(2, segment);
}

// 6 blocks of 8 x 8 pixels in 3 columns and 2 rows, each of its own colour: what JPEG keeps.
QImage blockPicture() {
    QImage p(24, 16, QImage::Format_BGR888);
    const QRgb colours[6] = {qRgb(220, 30, 30),  qRgb(30, 200, 40), qRgb(30, 40, 210),
                             qRgb(230, 220, 40), qRgb(20, 20, 20),  qRgb(240, 240, 240)};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, colours[(y / 8) * 3 + x / 8]);
    return p;
}

// Three pixels: transparent black, (200, 0, 100) at alpha 128, opaque (10, 20, 30).
QImage translucentPicture() {
    QImage p(3, 1, QImage::Format_ARGB32);
    p.setPixel(0, 0, qRgba(0, 0, 0, 0));
    p.setPixel(1, 0, qRgba(200, 0, 100, 128));
    p.setPixel(2, 0, qRgba(10, 20, 30, 255));
    return p;
}

// RGB and alpha, 8 bits, associated (premultiplied) or not.
bool writeTiffWithAlpha(const QString& path, const QImage& argb, bool associated) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) return false;
    const uint16_t extra[1] = {
        uint16_t(associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA)};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, argb.width());
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, argb.height());
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    bool written = true;
    for (int y = 0; y < argb.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            const int a = qAlpha(c);
            for (int v : {qRed(c), qGreen(c), qBlue(c)})
                row += char(associated ? (v * a + 127) / 255 : v);
            row += char(a);
        }
        written = written && TIFFWriteScanline(tif, row.data(), y) >= 0;
    }
    TIFFClose(tif);
    return written;
}

// Targa type 2, 32 bits, top-left origin, 8 bits of alpha.
QByteArray targaWithAlpha(const QImage& argb) {
    QByteArray t(18, '\0');
    t[2] = 2;
    t[12] = char(argb.width());
    t[14] = char(argb.height());
    t[16] = 32;
    t[17] = 0x28;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            t += char(qBlue(c));
            t += char(qGreen(c));
            t += char(qRed(c));
            t += char(qAlpha(c));
        }
    return t;
}

// A 2 x 4 cursor of 1 bit whose directory gives a wrong resource size (as some cursor makers
// write it): black and red, with pixels (0, 3) and (1, 1) hidden by the AND mask.
QByteArray cursorWithWrongDirectory() {
    QByteArray c;
    const auto u16 = [&c](int v) { c += char(v & 0xff), c += char(v >> 8); };
    const auto u32 = [&](int v) { u16(v & 0xffff), u16(v >> 16); };
    u16(0), u16(2), u16(1);                           // reserved, cursor, one entry
    c += char(2), c += char(4), c += '\0', c += '\0'; // 2 x 4, no palette count
    u16(0), u16(0), u32(8), u32(22);                  // hot spot, wrong size, offset
    u32(40), u32(2), u32(8), u16(1), u16(1), u32(0), u32(0), u32(0), u32(0), u32(2), u32(2);
    u32(0x00000000), u32(0x00ff0000);         // black, red (B, G, R, 0)
    for (int bits : {0x80, 0x40, 0xC0, 0x00}) // colour rows, bottom-up
        c += char(bits), c += QByteArray(3, '\0');
    for (int bits : {0x80, 0x00, 0x40, 0x00}) // AND rows, bottom-up
        c += char(bits), c += QByteArray(3, '\0');
    return c;
}

} // namespace

class TestReadUpright : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;

private slots:
    void orientations_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<int>("orientation");
        for (const char* container : {"tiff", "png", "jpeg"})
            for (int orientation = 1; orientation <= 8; ++orientation)
                QTest::addRow("%s %d", container, orientation) << container << orientation;
    }
    void orientations() {
        QFETCH(QString, container);
        QFETCH(int, orientation);
        const bool jpeg = container == QLatin1String("jpeg");
        const QImage stored = jpeg ? blockPicture() : storedPicture();
        const QString path =
            folder_.filePath(QStringLiteral("photo%1.%2").arg(orientation).arg(container));
        if (container == QLatin1String("tiff")) {
            QVERIFY(writeTiff(path, stored, orientation));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(jpeg ? jpegWithExif(stored, orientation) : pngWithExif(stored, orientation));
        }
        const Held dib(ReadFileIntoDIB(path));
        QVERIFY(dib.dib != 0);
        const QImage expected = iotest::seen(stored, orientation);
        const QImage read = dib.image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(read.size(), expected.size());
        if (!jpeg) {
            QCOMPARE(read, expected);
            return;
        }
        // JPEG: the centre of each block, within what its compression changes.
        for (int y = 4; y < read.height(); y += 8)
            for (int x = 4; x < read.width(); x += 8) {
                const QRgb a = read.pixel(x, y), b = expected.pixel(x, y);
                QVERIFY2(qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) +
                                 qAbs(qBlue(a) - qBlue(b)) <
                             30,
                         qPrintable(QStringLiteral("block at %1, %2").arg(x).arg(y)));
            }
    }

    void transparencyOnWhite_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"png", "tiff unassociated", "tiff associated", "tga"})
            QTest::newRow(kind) << kind;
    }
    void transparencyOnWhite() {
        QFETCH(QString, kind);
        const QImage argb = translucentPicture();
        const QString path = folder_.filePath(kind.left(4).trimmed() + QStringLiteral("-alpha.") +
                                              (kind.startsWith("tiff") ? "tif" : kind));
        if (kind == QLatin1String("png")) {
            QVERIFY(argb.save(path, "PNG"));
        } else if (kind.startsWith(QLatin1String("tiff"))) {
            QVERIFY(writeTiffWithAlpha(path, argb, kind.endsWith(QLatin1String(" associated"))));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(targaWithAlpha(argb));
        }
        const Held dib(ReadFileIntoDIB(path));
        QVERIFY(dib.dib != 0);
        const QImage read = dib.image().convertToFormat(QImage::Format_RGB32);
        // c * a / 255 + 255 * (255 - a) / 255, within a step of rounding.
        const QRgb expected[3] = {qRgb(255, 255, 255), qRgb(227, 127, 177), qRgb(10, 20, 30)};
        for (int x = 0; x < 3; ++x) {
            const QRgb a = read.pixel(x, 0), b = expected[x];
            QVERIFY2(qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 &&
                         qAbs(qBlue(a) - qBlue(b)) <= 1,
                     qPrintable(QStringLiteral("pixel %1 is %2, %3, %4")
                                    .arg(x)
                                    .arg(qRed(a))
                                    .arg(qGreen(a))
                                    .arg(qBlue(a))));
        }
    }

    // Cursors whose directory disagrees with their bitmap, which Qt and GraphicsMagick refuse,
    // read from the bitmap's own header, the masked pixels on white.
    void cursorsWithDisagreeingDirectory_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<QRgb>>("pixels"); // row by row
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), red = qRgb(255, 0, 0);
        QTest::newRow("made here")
            << QString() << QList<QRgb>{black, black, red, white, black, red, white, black};
        if (!testdata::haveThirdParty()) return;
        for (const char* name : {"mask_1.cur", "mask_L.cur"})
            QTest::newRow(name) << testdata::thirdParty(QStringLiteral("pillow/ico-cur/good/") +
                                                        name)
                                << QList<QRgb>{black, white, white, white};
    }
    void cursorsWithDisagreeingDirectory() {
        QFETCH(QString, file);
        QFETCH(QList<QRgb>, pixels);
        if (file.isEmpty()) {
            file = folder_.filePath(QStringLiteral("made.cur"));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(cursorWithWrongDirectory());
        }
        const Held dib(ReadFileIntoDIB(file));
        QVERIFY(dib.dib != 0);
        const QImage read = dib.image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(qsizetype(read.width()) * read.height(), pixels.size());
        for (int i = 0; i < pixels.size(); ++i)
            QCOMPARE(read.pixel(i % read.width(), i / read.width()), pixels[i]);
    }

    // Third-party pictures saved with each orientation read as their upright original, within
    // the differences of their own making (mean difference per channel: about 0.5 for the
    // Group 4 pages, 5 for the re-encoded JPEGs; a mirrored page would differ by 45 and 62).
    void thirdPartyOrientations_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("upright");
        QTest::addColumn<double>("meanDifference");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        for (int orientation = 2; orientation <= 8; ++orientation) {
            QTest::addRow("g4 %d", orientation)
                << testdata::thirdParty(
                       QStringLiteral("pillow/tiff/good/g4_orientation_%1.tif").arg(orientation))
                << testdata::thirdParty(QStringLiteral("pillow/tiff/good/g4_orientation_1.tif"))
                << 2.0;
            QTest::addRow("hopper %d", orientation)
                << testdata::thirdParty(QStringLiteral("pillow/jpeg/good/hopper_orientation_%1.jpg")
                                            .arg(orientation))
                << testdata::thirdParty(QStringLiteral("pillow/jpeg/good/hopper.jpg")) << 8.0;
        }
    }
    void thirdPartyOrientations() {
        QFETCH(QString, file);
        QFETCH(QString, upright);
        QFETCH(double, meanDifference);
        const Held read(ReadFileIntoDIB(file)), expected(ReadFileIntoDIB(upright));
        QVERIFY(read.dib != 0 && expected.dib != 0);
        const QImage a = read.image().convertToFormat(QImage::Format_RGB32);
        const QImage b = expected.image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(a.size(), b.size());
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                       qAbs(qBlue(p) - qBlue(q));
            }
        const double mean = sum / (3.0 * a.width() * a.height());
        QVERIFY2(mean <= meanDifference, qPrintable(QString::number(mean)));
    }
};

QTEST_GUILESS_MAIN(TestReadUpright)
#include "tst_read_upright.moc"
