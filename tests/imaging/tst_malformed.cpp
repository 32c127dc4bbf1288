// Every crafted bad picture of malformed/ (truncated files, huge declared sizes, bad palettes, bad
// RLE data, and what the fuzzer found) and the third-party files that are bad on purpose: a clean
// 0 and one line in ilerr.out naming the file. The suite's time limit in CTest catches a hang.
#include "../test_data.h"
#include "imaging/dib.h"
#include "imaging/error_report.h"
#include "read_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QtTest>
#include <functional>

#include <tiffio.h>

using namespace imaging;
using namespace iotest;

namespace {

// A little-endian TIFF's first directory: calls change(tag, values) for each entry of LONG or
// SHORT values, and writes back the values it changed.
void patchTiffEntries(QByteArray& file,
                      const std::function<void(int tag, QList<quint32>& values)>& change) {
    const auto u16 = [&](qsizetype at) {
        return quint32(uchar(file[at]) | uchar(file[at + 1]) << 8);
    };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    const qsizetype ifd = u32(4);
    for (quint32 i = 0, n = u16(ifd); i < n; ++i) {
        const qsizetype entry = ifd + 2 + 12 * i;
        const int tag = int(u16(entry)), type = int(u16(entry + 2));
        const quint32 count = u32(entry + 4);
        if (type != 3 && type != 4) continue;
        const int size = type == 3 ? 2 : 4;
        const qsizetype at = count * size <= 4 ? entry + 8 : u32(entry + 8);
        QList<quint32> values;
        for (quint32 k = 0; k < count; ++k)
            values << (size == 2 ? u16(at + k * size) : u32(at + k * size));
        change(tag, values);
        for (quint32 k = 0; k < count; ++k)
            for (int b = 0; b < size; ++b)
                file[at + k * size + b] = char(values[k] >> (8 * b));
    }
}

// An RGB picture of width x height in 16 x 16 LZW tiles, every pixel different.
bool writeTiledTiff(const QString& path, int width, int height) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
    QByteArray tile(16 * 16 * 3, '\0');
    bool written = true;
    for (int ty = 0; ty < height; ty += 16)
        for (int tx = 0; tx < width; tx += 16) {
            for (int i = 0; i < tile.size(); ++i)
                tile[i] = char(tx * 7 + ty * 13 + i);
            written = written && TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0) >= 0;
        }
    TIFFClose(tif);
    return written;
}

} // namespace

class TestMalformed : public QObject {
    Q_OBJECT

    static int reportLines() {
        QFile report(errorReportPath());
        if (!report.open(QIODevice::ReadOnly)) return 0;
        return int(report.readAll().count('\n'));
    }

private slots:
    void craftedFilesRefused_data() {
        QTest::addColumn<QString>("file");
        const QDir dir(QStringLiteral(LUMBRADO_SOURCE_DIR "/tests/imaging/malformed"));
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY(names.size() > 40);
        for (const QString& name : names)
            if (!name.endsWith(QLatin1String(".py")) && !name.endsWith(QLatin1String(".txt")))
                QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
    void craftedFilesRefused() {
        QFETCH(QString, file);
        const int before = reportLines();
        const DibHandle dib = ReadFileIntoDIB(file);
        DIBFree(dib);
        // A fuzzer finding that is a valid picture (named "-decodes") only has to finish.
        if (file.contains(QLatin1String("-decodes."))) {
            QCOMPARE(reportLines(), before + (dib == 0 ? 1 : 0));
            return;
        }
        QCOMPARE(dib, 0);
        QCOMPARE(reportLines(), before + 1);
        QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), file));
    }

    // The third-party files that must be refused. (The other bad files there may also decode in
    // part; they run through the fuzzer's seed corpus and the format suites.)
    void thirdPartyBadFilesRefused_data() {
        QTest::addColumn<QString>("file");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        for (const char* name :
             {"bmpsuite/b/badbitcount.bmp", "bmpsuite/b/badheadersize.bmp",
              "bmpsuite/b/badplanes.bmp", "bmpsuite/b/badwidth.bmp", "bmpsuite/b/reallybig.bmp",
              "bmpsuite/b/rletopdown.bmp", "bmpsuite/b/shortfile.bmp",
              "pillow/bmp/bad/l2rgb_read.bmp", "pillow/pcx/bad/01r_00.pcx",
              "pillow/pcx/bad/pcx_overrun.bin", "pillow/pcx/bad/pcx_overrun2.bin",
              "pillow/netpbm/bad/negative_size.ppm", "pillow/ico-cur/bad/no_cursors.cur",
              "pillow/tga/bad/cross_scan_line_truncated.tga",
              "pillow/tiff/bad/libtiff_segfault.tif",
              "pillow/tiff/bad/oom-225817ca0f8c663be7ab4b9e717b02c661e66834.tif"})
            QTest::newRow(name) << testdata::thirdParty(QString::fromLatin1(name));
    }
    void thirdPartyBadFilesRefused() {
        QFETCH(QString, file);
        const DibHandle dib = ReadFileIntoDIB(file);
        DIBFree(dib);
        QCOMPARE(dib, 0);
        QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), file));
    }

    // Everything else that is bad on purpose there: no crash and no hang, decoded or refused, and
    // a refusal is reported.
    void thirdPartyBadFilesSurvived_data() {
        QTest::addColumn<QString>("file");
        SKIP_WITHOUT_THIRD_PARTY_FILES();
        for (const char* folder :
             {"bmpsuite/b", "bmpsuite/q", "pillow/bmp/bad", "pillow/pcx/bad", "pillow/tiff/bad",
              "pillow/jpeg/bad", "pillow/tga/bad", "pillow/ico-cur/bad", "emf-libemf2svg/bad"}) {
            const QDir dir(testdata::thirdParty(QString::fromLatin1(folder)));
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                if (!name.endsWith(QLatin1String(".md")) && !name.endsWith(QLatin1String(".txt")))
                    QTest::newRow(qPrintable(QString::fromLatin1(folder) + '/' + name))
                        << dir.filePath(name);
        }
    }
    void thirdPartyBadFilesSurvived() {
        QFETCH(QString, file);
        const DibHandle dib = ReadFileIntoDIB(file);
        if (dib == 0) {
            QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), file));
            return;
        }
        const QImage image = DIBImage(dib);
        QVERIFY(image.format() == QImage::Format_BGR888 ||
                image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono);
        if (image.format() == QImage::Format_Indexed8) {
            // Every index names an entry of the palette.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY(image.constScanLine(y)[x] < image.colorCount());
        }
        DIBFree(dib);
    }

    // A TIFF written here (RGB in LZW tiles, a layout decoded through libtiff's RGBA interface)
    // whose tiles no longer cover its page: their byte counts cut to a half, or its height
    // inflated to 65535 rows. Refused with the reason, not decoded in part.
    void tiffStripsShortOfThePageRefused_data() {
        QTest::addColumn<int>("patchedTag");
        QTest::newRow("tile byte counts cut") << 325;
        QTest::newRow("height inflated") << 257;
    }
    void tiffStripsShortOfThePageRefused() {
        QFETCH(int, patchedTag);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("page.tif"));
        QVERIFY(writeTiledTiff(path, 96, 64));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("II"));
        int strips = 0;
        patchTiffEntries(bytes, [&](int tag, QList<quint32>& values) {
            if (tag == 325) strips = int(values.size()); // TileByteCounts
            if (tag != patchedTag) return;
            for (quint32& v : values)
                v = tag == 257 ? 65535 : v / 2;
        });
        QVERIFY(strips > 1);
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        const int before = reportLines();
        QCOMPARE(ReadFileIntoDIB(path), 0);
        QCOMPARE(reportLines(), before + 1);
        QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), path));
    }

    // A JPEG with one damaged byte of entropy-coded data opens as browsers show it, and
    // ilerr.out says what libjpeg recovered from.
    void jpegWithCorruptDataOpensWithItsWarning() {
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPEG", 90));
        // A restart marker where none is due, in the middle of the entropy-coded data.
        const qsizetype at = bytes.indexOf("\xFF\xDA") + 60;
        bytes[at] = char(0xFF);
        bytes[at + 1] = char(0xD3);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("corrupt.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const DibHandle dib = ReadFileIntoDIB(path);
        QVERIFY(dib != 0);
        DIBFree(dib);
        QFile report(errorReportPath());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY(text.contains(QStringLiteral("ReadFileIntoDIB ") + path +
                              QStringLiteral(": read with a warning: Corrupt JPEG data")));
    }

    // The same JPEG cut short before its last rows: refused, as every reader refuses a file
    // cut short, instead of shown with grey rows.
    void jpegCutShortRefused() {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(qRgb(200, 40, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPEG", 90));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cut.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(bytes.indexOf("\xFF\xDA") + 20));
        file.close();
        QCOMPARE(ReadFileIntoDIB(path), 0);
        QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), path));
    }

    // A file that GraphicsMagick recognises by content as a format it hands to an outside
    // program (ilbmtoppm) is refused without running any program: a stand-in ilbmtoppm first
    // on PATH would leave a mark.
    void noOutsideProgramRunsWhileReading() {
        QTemporaryDir bin;
        const QString mark = bin.filePath(QStringLiteral("ran"));
        QFile program(bin.filePath(QStringLiteral("ilbmtoppm")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(("#!/bin/sh\ntouch '" + mark + "'\n").toUtf8());
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const DibHandle dib = ReadFileIntoDIB(QStringLiteral(
            LUMBRADO_SOURCE_DIR "/tests/imaging/malformed/fuzz-cur-ilbm-delegate.cur"));
        qputenv("PATH", path);
        DIBFree(dib);
        QCOMPARE(dib, 0);
        QVERIFY(!QFile::exists(mark));
    }

    void missingFileRefused() {
        const QString file = QStringLiteral("/nonexistent/folder/picture.bmp");
        QCOMPARE(ReadFileIntoDIB(file), 0);
        QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), file));
        QCOMPARE(ReadFileIntoDIB(QStringLiteral(LUMBRADO_SOURCE_DIR)), 0); // a folder
    }
};

QTEST_GUILESS_MAIN(TestMalformed)
#include "tst_malformed.moc"
