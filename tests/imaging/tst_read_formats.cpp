// ReadFileIntoDIB against GraphicsMagick: files that gm writes here from a picture made in the
// test, in each format, and the third-party test files, must decode to the same pixels, and
// palette pictures must stay palette pictures. Files encoded here byte by byte cover our own
// decoders and the choice of decoder without the third-party folder.
#include "../test_data.h"
#include "encode_support.h"
#include "held.h"
#include "imaging/dib.h"
#include "imaging/readers/read_qt.h"
#include "imaging/readers/read_sun.h"
#include "read_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <iterator>
#include <tuple>
#include <vector>

#include <tiffio.h>

using namespace imaging;
using namespace iotest;

namespace {

const QImage::Format kTrue = QImage::Format_BGR888;
const QImage::Format kIndexed = QImage::Format_Indexed8;
const QImage::Format kMono = QImage::Format_Mono;

// Writes the bytes as the whole file.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(content) == content.size();
}

} // namespace

class TestReadFormats : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QVERIFY(samplePicture().save(folder_.filePath(QStringLiteral("sample.png"))));
    }

    // Every format gm writes, from the sample picture: pixels equal gm's own decode of the file.
    void filesWrittenByGraphicsMagick_data() {
        QTest::addColumn<QString>("target"); // gm's output, FORMAT:name
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("format");  // the pixel store format ReadFileIntoDIB gives
        QTest::addColumn<int>("colours"); // palette size, -1 for any
        const QStringList none;
        const QStringList palette16{"-colors", "16", "-type", "Palette"};
        const QStringList palette256{"-colors", "200", "-type", "Palette"};
        const QStringList mono{"-monochrome"};
        const QStringList grey{"-type", "Grayscale"};
        QTest::newRow("bmp 24") << "BMP3:a.bmp" << none << int(kTrue) << 0;
        QTest::newRow("bmp 8") << "BMP3:a.bmp" << palette256 << int(kIndexed) << -1;
        QTest::newRow("bmp 4, 16 colours") << "BMP3:a.bmp" << palette16 << int(kIndexed) << 16;
        QTest::newRow("bmp 1") << "BMP3:a.bmp" << mono << int(kMono) << 2;
        QTest::newRow("bmp os2 header") << "BMP2:a.bmp" << palette256 << int(kIndexed) << -1;
        QTest::newRow("bmp v4 header") << "BMP:a.bmp" << none << int(kTrue) << 0;
        QTest::newRow("tiff none")
            << "TIFF:a.tif" << QStringList{"-compress", "None"} << int(kTrue) << 0;
        QTest::newRow("tiff lzw") << "TIFF:a.tif" << QStringList{"-compress", "LZW"} << int(kTrue)
                                  << 0;
        QTest::newRow("tiff deflate")
            << "TIFF:a.tif" << QStringList{"-compress", "Zip"} << int(kTrue) << 0;
        QTest::newRow("tiff packbits palette")
            << "TIFF:a.tif" << palette256 + QStringList{"-compress", "RLE"} << int(kIndexed) << -1;
        QTest::newRow("tiff grey") << "TIFF:a.tif" << grey << int(kIndexed) << 256;
        QTest::newRow("tiff group 4")
            << "TIFF:a.tif" << mono + QStringList{"-compress", "Group4"} << int(kMono) << 2;
        QTest::newRow("tiff group 3")
            << "TIFF:a.tif" << mono + QStringList{"-compress", "Fax"} << int(kMono) << 2;
        QTest::newRow("tiff huffman")
            << "TIFF:a.tif" << mono + QStringList{"-define", "tiff:compression=rle"} << int(kMono)
            << 2;
        QTest::newRow("pcx 24") << "PCX:a.pcx" << none << int(kTrue) << 0;
        QTest::newRow("pcx 8") << "PCX:a.pcx" << palette256 << int(kIndexed) << -1;
        QTest::newRow("pcx 1") << "PCX:a.pcx" << mono << int(kMono) << 2;
        QTest::newRow("sun 24") << "SUN:a.ras" << none << int(kTrue) << 0;
        QTest::newRow("sun 8") << "SUN:a.ras" << palette256 << int(kIndexed) << -1;
        QTest::newRow("sun 1") << "SUN:a.ras" << mono << int(kMono) << 2;
        QTest::newRow("targa 24") << "TGA:a.tga" << none << int(kTrue) << 0;
        QTest::newRow("targa rle")
            << "TGA:a.tga" << QStringList{"-compress", "RLE"} << int(kTrue) << 0;
        QTest::newRow("targa palette") << "TGA:a.tga" << palette256 << int(kIndexed) << -1;
        QTest::newRow("ppm raw") << "PPM:a.ppm" << none << int(kTrue) << 0;
        QTest::newRow("pgm raw") << "PGM:a.pgm" << none << int(kIndexed) << -1;
        QTest::newRow("pbm raw") << "PBM:a.pbm" << none << int(kMono) << 2;
        QTest::newRow("png") << "PNG:a.png" << none << int(kTrue) << 0;
        QTest::newRow("png palette") << "PNG8:a.png" << palette256 << int(kIndexed) << -1;
        QTest::newRow("gif") << "GIF:a.gif" << none << int(kIndexed) << -1;
        QTest::newRow("webp lossless")
            << "WEBP:a.webp" << QStringList{"-define", "webp:lossless=true"} << int(kTrue) << 0;
    }
    void filesWrittenByGraphicsMagick() {
        QFETCH(QString, target);
        QFETCH(QStringList, options);
        QFETCH(int, format);
        QFETCH(int, colours);
        if (!haveGraphicsMagick()) QSKIP("gm is not installed");
        const QString name = folder_.filePath(
            QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').replace(',', '_') +
            target.mid(target.indexOf('.')));
        const QString destination = target.left(target.indexOf(':') + 1) + name;
        QCOMPARE(gmConvert(QStringList{folder_.filePath(QStringLiteral("sample.png"))} + options +
                           QStringList{destination}),
                 QString());
        const Held dib(ReadFileIntoDIB(name));
        QVERIFY2(dib.dib != 0, qPrintable(name));
        const QImage image = dib.image();
        QCOMPARE(int(image.format()), format);
        if (colours >= 0) QCOMPARE(image.colorCount(), colours);
        QCOMPARE(firstDifference(image, gmDecode(name)), QString());
    }

    // The third-party files of the lossless formats, against gm's decode where gm reads them.
    void testDataMatchesGraphicsMagick_data() {
        QTest::addColumn<QString>("file");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        const QStringList folders{"bmpsuite/g",         "pillow/bmp/good",       "pillow/pcx/good",
                                  "zigimg/pcx",         "pillow/sunraster/good", "zigimg/ras",
                                  "tga-truevision",     "pillow/tga/good",       "libtiff-pics",
                                  "libtiff-pics/depth", "pillow/tiff/good",      "zigimg/tiff",
                                  "pillow/netpbm/good", "zigimg/netpbm",         "pillow/pcd/good"};
        for (const QString& folder : folders) {
            const QDir dir(testdata::thirdParty(folder));
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                if (name.endsWith(".png") || name.endsWith(".txt") || name.endsWith(".md") ||
                    name == "README")
                    continue;
                QTest::newRow(qPrintable(folder + '/' + name)) << dir.filePath(name);
            }
        }
    }
    void testDataMatchesGraphicsMagick() {
        QFETCH(QString, file);
        if (!haveGraphicsMagick()) QSKIP("gm is not installed");
        // Where gm is wrong or its reading is its own choice, the check is elsewhere.
        static const QStringList gmDiffers{
            "rgb16-565.bmp",
            "rgb16-565pal.bmp",
            "rgb16.bmp",
            "rgb16bfdef.bmp", // gm: 31 of 31 is 247, not 255
            "clipboard.dib",  // gm skips the bit fields
            "off_l16.tif",
            "off_luv24.tif",
            "off_luv32.tif",                  // gm's own LogLuv to RGB
            "g3test.g3",                      // no header: gm goes by the name
            "sample-24bit-bgr-rle.ras",       // gm swaps red and blue of 24-bit RLE
            "flower-rgb-planar-16.tif",       // libtiff's RGBA interface: 16 to 8 bits its own way
            "strike.tif",                     // premultiplied alpha on white: rounding
            "flower-separated-contig-08.tif", // gm's CMYK written out unconverted
            "flower-separated-contig-16.tif",
            "flower-separated-planar-08.tif",
            "flower-separated-planar-16.tif",
        };
        // gm keeps the orientation tag as a tag; we turn the page upright (tst_read_upright).
        if (gmDiffers.contains(QFileInfo(file).fileName()) ||
            QFileInfo(file).fileName().contains(QRegularExpression("^g4_orientation_[2-8]")))
            QSKIP("gm's decoding differs on purpose");
        static const QStringList withAlpha{"tga", "tif", "tiff", "gif", "png"};
        const QImage expected =
            gmDecode(file, withAlpha.contains(QFileInfo(file).suffix().toLower()));
        const Held dib(ReadFileIntoDIB(file));
        if (expected.isNull()) {
            if (!dib.dib) QSKIP("neither gm nor ReadFileIntoDIB reads it");
            QSKIP("gm cannot read it; ReadFileIntoDIB can");
        }
        QVERIFY2(dib.dib != 0, "gm reads it, ReadFileIntoDIB does not");
        QCOMPARE(firstDifference(dib.image(), expected), QString());
    }

    // JPEGs decode pixel for pixel as libjpeg-turbo's own djpeg decodes them: baseline,
    // progressive, grey, arithmetic-coded and damaged-header files. CMYK files go to Qt, and the
    // turned photos are checked upright in tst_read_upright.
    void jpegMatchesDjpeg_data() {
        QTest::addColumn<QString>("file");
        const QImage sample = samplePicture(301, 203);
        for (const auto& [name, progressive, grey] :
             {std::tuple{"baseline.jpg", false, false}, std::tuple{"progressive.jpg", true, false},
              std::tuple{"grey.jpg", false, true}}) {
            const QString path = folder_.filePath(QLatin1String(name));
            QImageWriter writer(path, "jpeg");
            writer.setQuality(85);
            writer.setProgressiveScanWrite(progressive);
            QVERIFY(
                writer.write(grey ? sample.convertToFormat(QImage::Format_Grayscale8) : sample));
            QTest::newRow(name) << path;
        }
        if (!testdata::haveThirdParty()) return;
        for (const char* folder : {"jpeg-libjpeg-turbo", "pillow/jpeg/good"}) {
            const QDir dir(testdata::thirdParty(folder));
            for (const QString& name : dir.entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
                if (name.contains(QRegularExpression("orientation_[2-8]|cmyk|12\\.jpg"))) continue;
                QTest::newRow(qPrintable(QString::fromLatin1(folder) + '/' + name))
                    << dir.filePath(name);
            }
        }
    }
    void jpegMatchesDjpeg() {
        QFETCH(QString, file);
        if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty())
            QSKIP("djpeg (libjpeg-turbo-progs) is not installed");
        QProcess djpeg;
        djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), file});
        QVERIFY(djpeg.waitForFinished(60000));
        const QImage expected = QImage::fromData(djpeg.readAllStandardOutput(), "PPM");
        QVERIFY2(!expected.isNull(), "djpeg cannot read it");
        const Held dib(ReadFileIntoDIB(file));
        QVERIFY(dib.dib != 0);
        const QImage image = dib.image();
        const bool grey = expected.format() == QImage::Format_Grayscale8;
        QCOMPARE(image.format(), grey ? QImage::Format_Indexed8 : QImage::Format_BGR888);
        QCOMPARE(firstDifference(image, expected), QString());
    }

    // PNGs of every colour type, depth and interlacing decode as Qt's reader decodes them (laid
    // on white and brought into the store), format and palette included.
    void pngReadsAsQtReadsIt_data() {
        QTest::addColumn<QString>("file");
        const QImage sample = samplePicture(61, 43);
        QImage translucent = sample.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < translucent.height(); ++y)
            for (int x = 0; x < translucent.width(); ++x)
                translucent.setPixel(x, y,
                                     (translucent.pixel(x, y) & 0xFFFFFF) |
                                         (uint((x * 9 + y * 5) % 256) << 24));
        QImage indexed = sample.convertToFormat(QImage::Format_Indexed8);
        QVector<QRgb> table = indexed.colorTable();
        for (int i = 0; i < table.size(); i += 3)
            table[i] = qRgba(qRed(table[i]), qGreen(table[i]), qBlue(table[i]), i % 256);
        indexed.setColorTable(table);
        const std::pair<const char*, QImage> byQt[] = {
            {"rgb.png", sample},
            {"rgba.png", translucent},
            {"grey8.png", sample.convertToFormat(QImage::Format_Grayscale8)},
            {"grey16.png", sample.convertToFormat(QImage::Format_Grayscale16)},
            {"rgb16.png", sample.convertToFormat(QImage::Format_RGBX64)},
            {"palette-trns.png", indexed},
            {"mono.png", sample.convertToFormat(QImage::Format_Mono)},
        };
        for (const auto& [name, picture] : byQt) {
            QVERIFY(picture.save(folder_.filePath(QLatin1String(name)), "PNG"));
            QTest::newRow(name) << folder_.filePath(QLatin1String(name));
        }
        if (!haveGraphicsMagick()) return;
        const QString rgba = folder_.filePath(QStringLiteral("rgba.png"));
        const QString rgb = folder_.filePath(QStringLiteral("rgb.png"));
        const std::pair<const char*, QStringList> byGm[] = {
            {"interlaced.png", {rgb, "-interlace", "Line"}},
            {"interlaced-rgba.png", {rgba, "-interlace", "Line"}},
            {"rgba16.png", {rgba, "-depth", "16"}},
            {"grey-alpha.png", {rgba, "-colorspace", "Gray"}},
            {"palette-2bit.png", {rgb, "-colors", "4"}},
        };
        for (const auto& [name, arguments] : byGm) {
            const QString path = folder_.filePath(QLatin1String(name));
            QCOMPARE(gmConvert(arguments + QStringList{path}), QString());
            QTest::newRow(name) << path;
        }
        // Grey at 2 and 4 bits: ImageMagick writes them where gm keeps 8 bits.
        for (const char* depth : {"2", "4"}) {
            const QString path = folder_.filePath(QStringLiteral("grey%1.png").arg(depth));
            QProcess convert;
            convert.start(QStringLiteral("convert"),
                          {rgb, "-colorspace", "Gray", "-depth", depth, "-define",
                           QStringLiteral("png:bit-depth=%1").arg(depth), "-define",
                           "png:color-type=0", path});
            if (!convert.waitForFinished(60000) || convert.exitCode() != 0) continue;
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
    }
    void pngReadsAsQtReadsIt() {
        QFETCH(QString, file);
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const imaging::readers::Decoded expected =
            imaging::readers::readWithQt(source.readAll(), "png");
        QVERIFY2(expected.error.isEmpty(), qPrintable(expected.error));
        const Held dib(ReadFileIntoDIB(file));
        QVERIFY(dib.dib != 0);
        const QImage image = dib.image();
        QCOMPARE(image.format(), expected.image.format());
        QCOMPARE(image.colorCount(), expected.image.colorCount());
        QCOMPARE(firstDifference(image, expected.image), QString());
    }

    // bmpsuite's good files against its reference renderings.
    void bmpSuiteGood_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        QFile page(testdata::thirdParty(QStringLiteral("bmpsuite/html/bmpsuite.html")));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        // The page names each file, then its rendering; the RLE files that skip pixels are
        // compared with the rendering where skipped pixels take colour 0 ("-0").
        const QString text = QString::fromUtf8(page.readAll());
        static const QRegularExpression token(
            QStringLiteral("([gq]/[a-z0-9-]+\\.bmp)|([a-z0-9-]+\\.png)"));
        QString current;
        QStringList done;
        for (auto it = token.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            if (!match.captured(1).isEmpty()) {
                current = match.captured(1);
                continue;
            }
            if (current.isEmpty() || done.contains(current)) continue;
            QString png = match.captured(2);
            if (current == "g/pal8nonsquare.bmp") continue; // rendered at its pixel aspect
            if (current.startsWith("q/")) {
                if (!current.contains("rlecut") && !current.contains("rletrns")) continue;
                png = QFileInfo(current).baseName() + "-0.png";
            }
            done << current;
            QTest::newRow(qPrintable(current)) << testdata::thirdParty("bmpsuite/" + current)
                                               << testdata::thirdParty("bmpsuite/html/" + png);
        }
    }
    void bmpSuiteGood() {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        const Held dib(ReadFileIntoDIB(file));
        QVERIFY(dib.dib != 0);
        QImage expected(reference);
        QVERIFY(!expected.isNull());
        QCOMPARE(firstDifference(dib.image(), expected), QString());
    }

    // The depth a file is stored at decides the pixel store format and palette size.
    void palettePicturesStayPalettes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("colours");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        QTest::newRow("1-bit bmp") << "bmpsuite/g/pal1.bmp" << int(kMono) << 2;
        QTest::newRow("4-bit bmp") << "bmpsuite/g/pal4.bmp" << int(kIndexed) << 12;
        QTest::newRow("rle4 bmp") << "bmpsuite/g/pal4rle.bmp" << int(kIndexed) << 12;
        QTest::newRow("rle8 bmp") << "bmpsuite/g/pal8rle.bmp" << int(kIndexed) << 252;
        QTest::newRow("8-bit bmp, no colour count")
            << "bmpsuite/g/pal8-0.bmp" << int(kIndexed) << 256;
        QTest::newRow("os2 bmp") << "bmpsuite/g/pal8os2.bmp" << int(kIndexed) << 256;
        QTest::newRow("2-bit bmp") << "bmpsuite/q/pal2.bmp" << int(kIndexed) << 4;
        QTest::newRow("bitmap array") << "bmpsuite/x/ba-bm.bmp" << int(kIndexed) << 256;
        QTest::newRow("16-bit bmp") << "bmpsuite/g/rgb16.bmp" << int(kTrue) << 0;
        QTest::newRow("g4 tiff") << "pillow/tiff/good/hopper_g4.tif" << int(kMono) << 2;
        QTest::newRow("4-bit tiff") << "pillow/tiff/good/hopper4.tif" << int(kIndexed) << 16;
        QTest::newRow("palette tiff")
            << "zigimg/tiff/sample-pal8-packbits.tiff" << int(kIndexed) << 256;
        QTest::newRow("4-bit pcx") << "zigimg/pcx/test-bpp4.pcx" << int(kIndexed) << 16;
        QTest::newRow("1-bit pcx") << "zigimg/pcx/test-bpp1.pcx" << int(kMono) << 2;
        QTest::newRow("palette targa") << "tga-truevision/UCM8.TGA" << int(kIndexed) << 256;
        QTest::newRow("1-plane gem") << "gem-img/DUCK.IMG" << int(kMono) << 2;
        QTest::newRow("4-plane gem") << "gem-img/CONDO.IMG" << int(kIndexed) << 16;
        QTest::newRow("3-plane gem") << "gem-img/HOUSE.IMG" << int(kIndexed) << 8;
        QTest::newRow("photocd base resolution") << "pillow/pcd/good/hopper.pcd" << int(kTrue) << 0;
    }
    void palettePicturesStayPalettes() {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(int, colours);
        const Held dib(ReadFileIntoDIB(testdata::thirdParty(file)));
        QVERIFY(dib.dib != 0);
        QCOMPARE(int(dib.image().format()), format);
        QCOMPARE(dib.image().colorCount(), colours);
    }

    // Pages libtiff's RGBA interface refuses open: 2- and 4-bit RGB and 16-bit palettes through
    // GraphicsMagick, 16-bit CMYK through libtiff's strips, converted to RGB as libtiff converts
    // the 8-bit page: each within one step of its samples' precision of the same flower at 8 bits
    // (the 16-bit palette's colours were chosen by a quantizer).
    void tiffLayoutsLibtiffCannotDecode_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("tolerance");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        const QString rgb = QStringLiteral("flower-rgb-contig-08.tif");
        const QString cmyk = QStringLiteral("flower-separated-contig-08.tif");
        const struct {
            const char* file;
            QString reference;
            int tolerance;
        } rows[] = {{"flower-rgb-contig-02.tif", rgb, 85},
                    {"flower-rgb-planar-02.tif", rgb, 85},
                    {"flower-rgb-contig-04.tif", rgb, 17},
                    {"flower-rgb-planar-04.tif", rgb, 17},
                    {"flower-separated-contig-16.tif", cmyk, 2},
                    {"flower-separated-planar-16.tif", cmyk, 2},
                    {"flower-palette-16.tif", rgb, 16}};
        const QString folder = testdata::thirdParty(QStringLiteral("libtiff-pics/depth/"));
        for (const auto& row : rows)
            QTest::newRow(row.file) << folder + row.file << folder + row.reference << row.tolerance;
    }
    void tiffLayoutsLibtiffCannotDecode() {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        QFETCH(int, tolerance);
        const Held dib(ReadFileIntoDIB(file));
        QVERIFY(dib.dib != 0);
        const Held expected(ReadFileIntoDIB(reference));
        const QImage a = asRgb(dib.image()), b = asRgb(expected.image());
        QCOMPARE(a.size(), b.size());
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                largest =
                    std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
            }
        QVERIFY2(largest <= tolerance, qPrintable(QString::number(largest)));
    }

    // 16-bit CMYK, its inks together or in planes of their own, in strips of two rows, with or
    // without a profile: the colours GraphicsMagick showed these pages in before libtiff read
    // them, each (1 - ink) x (1 - black) at 16 bits, rounded, then truncated to 8 bits.
    void cmyk16AsGraphicsMagickShowedIt_data() {
        QTest::addColumn<int>("planarConfig");
        QTest::addColumn<int>("compression");
        QTest::addColumn<QString>("profile");
        const QString press = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
        QTest::newRow("contiguous") << PLANARCONFIG_CONTIG << COMPRESSION_NONE << QString();
        QTest::newRow("contiguous, lzw") << PLANARCONFIG_CONTIG << COMPRESSION_LZW << QString();
        QTest::newRow("planes") << PLANARCONFIG_SEPARATE << COMPRESSION_NONE << QString();
        QTest::newRow("planes, deflate")
            << PLANARCONFIG_SEPARATE << COMPRESSION_ADOBE_DEFLATE << QString();
        QTest::newRow("with a press profile") << PLANARCONFIG_CONTIG << COMPRESSION_LZW << press;
    }
    void cmyk16AsGraphicsMagickShowedIt() {
        QFETCH(int, planarConfig);
        QFETCH(int, compression);
        QFETCH(QString, profile);
        QByteArray profileBytes;
        if (!profile.isEmpty()) {
            profileBytes = readFileBytes(profile);
            if (profileBytes.isEmpty()) QSKIP("Ghostscript's profiles absent");
        }
        // Cyan, magenta, yellow, black, and the colour GraphicsMagick gave them.
        const struct {
            std::uint16_t ink[4];
            QRgb colour;
        } pixels[] = {{{0, 0, 0, 0}, qRgb(255, 255, 255)},
                      {{65535, 0, 0, 0}, qRgb(0, 255, 255)},
                      {{0, 0, 0, 65535}, qRgb(0, 0, 0)},
                      {{32768, 16384, 257, 32767}, qRgb(63, 95, 127)},
                      {{1, 128, 65534, 0}, qRgb(254, 254, 0)},
                      {{40000, 50000, 60000, 10000}, qRgb(84, 51, 18)},
                      {{25828, 128, 129, 384}, qRgb(153, 253, 253)},
                      {{12345, 23456, 34567, 45678}, qRgb(62, 49, 36)}};
        const int w = int(std::size(pixels)), h = 5;
        const QString path = folder_.filePath(QStringLiteral("cmyk16.tif"));
        TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
        QVERIFY(tif);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planarConfig);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
        if (!profileBytes.isEmpty())
            TIFFSetField(tif, TIFFTAG_ICCPROFILE, std::uint32_t(profileBytes.size()),
                         profileBytes.constData());
        // Row y holds the pixels turned left by y places.
        const auto inkAt = [&](int x, int y, int ink) { return pixels[(x + y) % w].ink[ink]; };
        std::vector<std::uint16_t> line(std::size_t(w) * 4);
        bool written = true;
        if (planarConfig == PLANARCONFIG_CONTIG) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    for (int ink = 0; ink < 4; ++ink)
                        line[std::size_t(x) * 4 + ink] = inkAt(x, y, ink);
                written = written && TIFFWriteScanline(tif, line.data(), y, 0) >= 0;
            }
        } else {
            for (int ink = 0; ink < 4; ++ink)
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x)
                        line[std::size_t(x)] = inkAt(x, y, ink);
                    written =
                        written && TIFFWriteScanline(tif, line.data(), y, tsample_t(ink)) >= 0;
                }
        }
        TIFFClose(tif);
        QVERIFY(written);

        const Held dib(ReadFileIntoDIB(path));
        QVERIFY(dib.dib != 0);
        const QImage image = dib.image();
        QCOMPARE(image.format(), kTrue);
        QCOMPARE(image.size(), QSize(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                QCOMPARE(image.pixel(x, y), pixels[(x + y) % w].colour);
    }

    void photoCdIsReadAtItsBaseResolution() {
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        const Held dib(ReadFileIntoDIB(testdata::thirdParty("pillow/pcd/good/hopper.pcd")));
        QCOMPARE(dib.image().size(), QSize(768, 512));
    }

    // Every GEM IMG of the set decodes at its declared size (no library here reads GEM).
    void gemFiles_data() {
        QTest::addColumn<QString>("file");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        const QString folder = testdata::thirdParty(QStringLiteral("gem-img"));
        for (const QString& name : QDir(folder).entryList({"*.IMG"}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << QDir(folder).filePath(name);
    }
    void gemFiles() {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(16);
        const int width = uchar(head[12]) << 8 | uchar(head[13]);
        const int height = uchar(head[14]) << 8 | uchar(head[15]);
        const Held dib(ReadFileIntoDIB(file));
        QVERIFY(dib.dib != 0);
        QCOMPARE(dib.image().size(), QSize(width, height));
    }

    // Our Sun raster decoder, the fallback for files gm refuses, decodes what gm reads alike,
    // and reads the RLE file whose length field gm misreads as its reference rendering shows.
    void sunFallbackDecoder_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference"); // a rendering, or empty: gm's decode
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        const QDir dir(testdata::thirdParty(QStringLiteral("zigimg/ras")));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name))
                << dir.filePath(name)
                << (name == "sample-24bit-bgr-rle.ras" ? QStringLiteral("gm, red and blue swapped")
                                                       : QString());
        QTest::newRow("hopper.ras")
            << testdata::thirdParty("pillow/sunraster/good/hopper.ras") << QString();
        QTest::newRow("sunraster.im1")
            << testdata::thirdParty("pillow/sunraster/good/sunraster.im1")
            << testdata::thirdParty("pillow/sunraster/good/sunraster.im1.png");
    }
    void sunFallbackDecoder() {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const readers::Decoded decoded = readers::readSun(in.readAll());
        QCOMPARE(decoded.error, QString());
        // gm swaps red and blue of 24-bit RLE files (the raw file of the same picture shows it).
        const QImage expected = reference.isEmpty()          ? gmDecode(file)
                                : reference.startsWith("gm") ? gmDecode(file).rgbSwapped()
                                                             : QImage(reference);
        if (expected.isNull()) QSKIP("gm is not installed");
        QCOMPARE(firstDifference(decoded.image, expected), QString());
        const Held dib(ReadFileIntoDIB(file));
        QCOMPARE(firstDifference(dib.image(), expected), QString());
    }

    // Grey Targa files with alpha, which neither gm nor Qt reads, decode to the grey levels of
    // the same picture saved without alpha.
    void targaGreyWithAlpha_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("withoutAlpha");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        for (const char* variant : {"bl_raw", "bl_rle", "tl_raw", "tl_rle"})
            QTest::newRow(variant)
                << testdata::thirdParty(
                       QStringLiteral("pillow/tga/good/200x32_la_%1.tga").arg(variant))
                << testdata::thirdParty(
                       QStringLiteral("pillow/tga/good/200x32_l_%1.tga").arg(variant));
    }
    void targaGreyWithAlpha() {
        QFETCH(QString, file);
        QFETCH(QString, withoutAlpha);
        const Held dib(ReadFileIntoDIB(file));
        QVERIFY(dib.dib != 0);
        QCOMPARE(dib.image().format(), kIndexed);
        const Held plain(ReadFileIntoDIB(withoutAlpha));
        QCOMPARE(firstDifference(dib.image(), plain.image()), QString());
    }

    // A Targa file has no signature: without the version 2 footer only its name tells it.
    void targaWithoutFooterNeedsItsName() {
        QByteArray file = QByteArray::fromHex("000002000000000000000000020002001800");
        file += QByteArray::fromHex("0000FF 00FF00 FF0000 FFFFFF");
        for (const QString& name : {QStringLiteral("plain.tga"), QStringLiteral("plain.bin")}) {
            const QString path = folder_.filePath(name);
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
            out.close();
            const Held dib(ReadFileIntoDIB(path));
            QCOMPARE(dib.dib != 0, name.endsWith(".tga"));
            if (dib.dib) {
                QCOMPARE(dib.image().pixel(0, 1),
                         qRgb(255, 0, 0)); // bottom-up: first pixel is bottom left
                QCOMPARE(dib.image().pixel(1, 0), qRgb(255, 255, 255));
            } else {
                QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), path));
            }
        }
    }

    // A GEM file made here with every code: solid runs, a pattern run, literal bytes and
    // vertical replication.
    void gemCodes() {
        QByteArray file = QByteArray::fromHex("0001 0008 0001 0002 0055 0055 0010 0004");
        file += QByteArray::fromHex("00 00 FF 02"); // the next line twice
        file += QByteArray::fromHex("81 01");       // one byte of FF, one of 00: row 0 and 1
        file += QByteArray::fromHex("00 01 A5 0F"); // pattern A5 0F once: row 2
        file += QByteArray::fromHex("80 02 3C C3"); // literal 3C C3: row 3
        const QString name = folder_.filePath(QStringLiteral("codes.img"));
        QFile out(name);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        const Held dib(ReadFileIntoDIB(name));
        QVERIFY(dib.dib != 0);
        const QImage image = dib.image();
        QCOMPARE(image.format(), kMono);
        QCOMPARE(image.size(), QSize(16, 4));
        const uchar expected[4][2] = {{0xFF, 0x00}, {0xFF, 0x00}, {0xA5, 0x0F}, {0x3C, 0xC3}};
        for (int y = 0; y < 4; ++y) {
            QCOMPARE(image.constScanLine(y)[0], expected[y][0]);
            QCOMPARE(image.constScanLine(y)[1], expected[y][1]);
        }
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0)); // a set bit is black
        QCOMPARE(image.pixel(8, 0), qRgb(255, 255, 255));
    }

    // Our own decoders, on files encoded here in each layout they read: the exact picture the
    // encoder started from (RLE deltas leave index 0 where they skip), at the depth stored.
    void ourDecodersOnFilesMadeHere_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("colours");
        const QImage pal200 = palettePicture(37, 23, 200), pal12 = palettePicture(37, 23, 12);
        const QImage wide = palettePicture(700, 3, 100); // runs longer than one count holds
        QTest::newRow("bmp rle8") << bmpRle8(pal200) << "a.bmp" << pal200 << int(kIndexed) << 200;
        QTest::newRow("bmp rle8, long runs")
            << bmpRle8(wide) << "a.bmp" << wide << int(kIndexed) << 100;
        QImage skipped;
        const QByteArray deltas = bmpRle8WithDeltas(&skipped);
        QTest::newRow("bmp rle8, deltas") << deltas << "a.bmp" << skipped << int(kIndexed) << 3;
        QTest::newRow("bmp rle4") << bmpRle4(pal12) << "a.bmp" << pal12 << int(kIndexed) << 12;
        QTest::newRow("bmp rle4, long runs") << bmpRle4(palettePicture(700, 3, 16)) << "a.bmp"
                                             << palettePicture(700, 3, 16) << int(kIndexed) << 16;
        QTest::newRow("bmp top-down")
            << bmpIndexed(pal200, true) << "a.bmp" << pal200 << int(kIndexed) << 200;
        QImage fields;
        const QByteArray fields565 = bmpFields565(samplePicture(), &fields);
        QTest::newRow("bmp 16-bit 5-6-5 fields")
            << fields565 << "a.bmp" << fields << int(kTrue) << 0;
        QTest::newRow("os2 bitmap array")
            << os2BitmapArray(pal200) << "a.bmp" << pal200 << int(kIndexed) << 256;
        QTest::newRow("headerless dib")
            << headerlessDib(pal200) << "a.dib" << pal200 << int(kIndexed) << 200;
        QTest::newRow("gem 4 planes")
            << gemXimg(pal12, 4) << "a.img" << pal12 << int(kIndexed) << 16;
        const QImage pal8 = palettePicture(37, 23, 8);
        QTest::newRow("gem 3 planes") << gemXimg(pal8, 3) << "a.img" << pal8 << int(kIndexed) << 8;
        const QImage grey = greyPicture(37, 23);
        for (bool rle : {false, true})
            for (bool topDown : {false, true})
                QTest::addRow("targa grey with alpha, %s, %s", rle ? "rle" : "raw",
                              topDown ? "top-down" : "bottom-up")
                    << targaGreyAlpha(grey, rle, topDown) << "a.tga" << grey << int(kIndexed)
                    << 256;
        // Runs and single bytes of 0x80, the escape byte of the encoding, among the pixels.
        QImage escapes = samplePicture().convertToFormat(QImage::Format_RGB888);
        for (int x = 3; x < 20; ++x)
            escapes.setPixel(x, 5, qRgb(128, 128, 128));
        escapes.setPixel(30, 9, qRgb(128, 1, 128));
        for (int depth : {24, 32})
            QTest::addRow("sun rle %d", depth)
                << sunRle(escapes, depth) << "a.ras" << escapes << int(kTrue) << 0;

        // PCX in every depth and plane count, with the palettes each version gives (versions 3
        // and 5 as many colours as the depth holds, the older ones the header's 16), raw and
        // run-length data whose runs stop at each scan line or go on across planes and lines,
        // planes padded to odd and even lengths, and a window away from the origin.
        using Coding = PcxLayout::Coding;
        QImage blackWhite = palettePicture(37, 23, 2);
        blackWhite.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        const QImage pal4 = palettePicture(37, 23, 4), pal16 = palettePicture(37, 23, 16);
        const QImage rgb = samplePicture().convertToFormat(QImage::Format_RGB888);
        // Long runs of one grey that go on from one plane and line into the next: an even width,
        // so no padding byte stops them.
        QImage flat(38, 23, QImage::Format_RGB888);
        flat.fill(qRgb(90, 90, 90));
        for (int x = 0; x < 38; ++x)
            flat.setPixel(x, 11, qRgb(200, 90, 30));
        // Alpha 0 or 255: transparent pixels are white whatever the arithmetic of the blend.
        QImage withAlpha = samplePicture().convertToFormat(QImage::Format_ARGB32);
        QImage onWhite = rgb;
        for (int y = 0; y < 23; ++y)
            for (int x = (y * 5) % 7; x < 37; x += 7) {
                withAlpha.setPixel(x, y, qRgba(10, 20, 30, 0));
                onWhite.setPixel(x, y, qRgb(255, 255, 255));
            }
        const struct {
            const char* name;
            QImage picture;
            PcxLayout layout;
            QImage expected;
            QImage::Format format;
            int colours;
        } pcxRows[] = {
            {"pcx 1 bit", blackWhite, {.bits = 1}, blackWhite, kMono, 2},
            {"pcx 1 bit, version 0, raw, at 100, 30",
             blackWhite,
             {.version = 0, .bits = 1, .coding = Coding::Raw, .left = 100, .top = 30},
             blackWhite,
             kMono,
             2},
            {"pcx 2 bits", pal4, {.bits = 2}, pal4, kIndexed, 4},
            {"pcx 2 bits, version 2", pal4, {.version = 2, .bits = 2}, pal4, kIndexed, 16},
            {"pcx 4 bits, odd lines", pal16, {.bits = 4, .padding = -1}, pal16, kIndexed, 16},
            {"pcx 4 planes of 1 bit", pal16, {.bits = 1, .planes = 4}, pal16, kIndexed, 16},
            {"pcx 3 planes of 1 bit, runs across lines",
             pal8,
             {.bits = 1, .planes = 3, .coding = Coding::RunsAcrossLines},
             pal8,
             kIndexed,
             8},
            {"pcx 2 planes of 1 bit, version 4",
             pal4,
             {.version = 4, .bits = 1, .planes = 2},
             pal4,
             kIndexed,
             16},
            {"pcx 8 bits, runs across lines",
             pal200,
             {.coding = Coding::RunsAcrossLines},
             pal200,
             kIndexed,
             256},
            {"pcx 8 bits, raw, padded",
             pal200,
             {.coding = Coding::Raw, .padding = 3},
             pal200,
             kIndexed,
             256},
            {"pcx 8 bits, gap before the palette",
             pal200,
             {.paletteGap = 5},
             pal200,
             kIndexed,
             256},
            {"pcx 8 bits, version 2", pal200, {.version = 2}, pal200, kIndexed, 256},
            {"pcx 8 bits, version 3 without a palette: grey levels",
             grey,
             {.version = 3, .trailingPalette = false},
             grey,
             kIndexed,
             256},
            {"pcx 24 bits", rgb, {.planes = 3}, rgb, kTrue, 0},
            {"pcx 24 bits, raw, odd lines",
             rgb,
             {.planes = 3, .coding = Coding::Raw, .padding = -1},
             rgb,
             kTrue,
             0},
            {"pcx 24 bits, runs across planes and lines",
             flat,
             {.planes = 3, .coding = Coding::RunsAcrossLines},
             flat,
             kTrue,
             0},
            {"pcx 32 bits, alpha on white", withAlpha, {.planes = 4}, onWhite, kTrue, 0},
        };
        for (const auto& row : pcxRows)
            QTest::newRow(row.name) << pcxFile(row.picture, row.layout) << "a.pcx" << row.expected
                                    << int(row.format) << row.colours;
    }
    void ourDecodersOnFilesMadeHere() {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QImage, expected);
        QFETCH(int, format);
        QFETCH(int, colours);
        const QString path = folder_.filePath(name);
        QVERIFY(writeFile(path, content));
        const Held dib(ReadFileIntoDIB(path));
        QVERIFY(dib.dib != 0);
        QCOMPARE(int(dib.image().format()), format);
        QCOMPARE(dib.image().colorCount(), colours);
        QCOMPARE(firstDifference(dib.image(), expected), QString());
    }

    // A PCX whose fourth plane is alpha, every level of it: laid on white with GraphicsMagick's
    // arithmetic, as gm shows the file.
    void pcxAlphaAsGraphicsMagickLaysIt() {
        if (!haveGraphicsMagick()) QSKIP("gm is not installed");
        QImage picture(256, 16, QImage::Format_ARGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 256; ++x)
                picture.setPixel(x, y, qRgba((x * 7 + y * 16) & 0xFF, y * 17, 255 - x, x));
        const QString path = folder_.filePath(QStringLiteral("alpha.pcx"));
        QVERIFY(writeFile(path, pcxFile(picture, {.planes = 4})));
        const Held dib(ReadFileIntoDIB(path));
        QVERIFY(dib.dib != 0);
        QCOMPARE(firstDifference(dib.image(), gmDecode(path, true)), QString());
    }

    // The decoder is chosen by content; the name's extension is a hint only where a format has no
    // signature (Targa, headerless DIB).
    void chosenByContent_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        const QImage picture = samplePicture(), indexed = palettePicture(37, 23, 12);
        auto encoded = [&](const char* format) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            return picture.save(&buffer, format) ? bytes : QByteArray();
        };
        QTest::newRow("png named .bmp") << encoded("PNG") << "png.bmp" << true;
        QTest::newRow("bmp named .jpg") << bmpIndexed(indexed) << "bmp.jpg" << true;
        QTest::newRow("tiff named .pcx") << encoded("TIFF") << "tiff.pcx" << true;
        QTest::newRow("pcx named .tif") << pcx8(indexed) << "pcx.tif" << true;
        QTest::newRow("rle8 bmp named .rle") << bmpRle8(indexed) << "pal8rle.rle" << true;
        QTest::newRow("rle4 bmp named .dib") << bmpRle4(indexed) << "pal4rle.dib" << true;
        QTest::newRow("targa with footer named .bin")
            << targaWithFooter(picture) << "targa.bin" << true;
        QTest::newRow("headerless dib") << headerlessDib(indexed) << "clip.dib" << true;
        QTest::newRow("headerless dib named .bmp") << headerlessDib(indexed) << "clip.bmp" << false;
        QTest::newRow("jif") << encoded("JPEG") << "photo.jif" << true;
        // The first marker's 0xFF byte damaged: still a JPEG, which libjpeg decodes.
        QByteArray damaged = encoded("JPEG");
        damaged[2] = '\0';
        QTest::newRow("jpeg with its third byte damaged") << damaged << "damaged.jpg" << true;
        // One byte of the entropy-coded data damaged: decoded with libjpeg's warning.
        QByteArray corrupt = encoded("JPEG");
        const qsizetype scan = corrupt.indexOf("\xFF\xDA");
        QVERIFY(scan > 0);
        qsizetype at = scan + 40;
        while (uchar(corrupt[at]) >= 0xAA)
            ++at;
        corrupt[at] = char(uchar(corrupt[at]) ^ 0x55);
        QTest::newRow("jpeg with a corrupt entropy byte") << corrupt << "corrupt.jpg" << true;
    }
    void chosenByContent() {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, opens);
        QVERIFY(!content.isEmpty()); // Qt wrote it
        const QString path = folder_.filePath(name);
        QVERIFY(writeFile(path, content));
        const Held dib(ReadFileIntoDIB(path));
        QCOMPARE(dib.dib != 0, opens);
        if (!opens) QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), path));
    }
};

QTEST_GUILESS_MAIN(TestReadFormats)
#include "tst_read_formats.moc"
