// Photos open as they are meant to be seen: a picture written here with each of the eight
// orientations (TIFF's tag, EXIF in a PNG or a JPEG) reads back upright, pixel for pixel (block
// for block for JPEG).
#include "../test_data.h"
#include "held.h"
#include "imaging/dib.h"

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

// The picture as it is seen, from the definition of each orientation: where stored row 0 and
// stored column 0 lie on the screen.
QImage seen(const QImage& s, int orientation) {
    const int w = s.width(), h = s.height();
    const bool across = orientation >= 5;
    QImage v(across ? h : w, across ? w : h, QImage::Format_RGB32);
    for (int y = 0; y < v.height(); ++y)
        for (int x = 0; x < v.width(); ++x) {
            QPoint from;
            switch (orientation) {
            case 1:
                from = {x, y};
                break;
            case 2:
                from = {w - 1 - x, y};
                break;
            case 3:
                from = {w - 1 - x, h - 1 - y};
                break;
            case 4:
                from = {x, h - 1 - y};
                break;
            case 5:
                from = {y, x};
                break;
            case 6:
                from = {y, h - 1 - x};
                break;
            case 7:
                from = {w - 1 - y, h - 1 - x};
                break;
            default:
                from = {w - 1 - y, x};
                break;
            }
            v.setPixel(x, y, s.pixel(from));
        }
    return v;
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
        const QImage expected = seen(stored, orientation);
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
