// Every crafted bad picture of malformed/ (truncated files, huge declared sizes, bad palettes, bad
// RLE data, and what the fuzzer found) and the third-party files that are bad on purpose: a clean
// 0 and one line in ilerr.out naming the file. The suite's time limit in CTest catches a hang.
#include "../test_data.h"
#include "imaging/dib.h"
#include "imaging/error_report.h"
#include "read_support.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace imaging;
using namespace iotest;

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

    void missingFileRefused() {
        const QString file = QStringLiteral("/nonexistent/folder/picture.bmp");
        QCOMPARE(ReadFileIntoDIB(file), 0);
        QVERIFY(errorReportMentions(QStringLiteral("ReadFileIntoDIB"), file));
        QCOMPARE(ReadFileIntoDIB(QStringLiteral(LUMBRADO_SOURCE_DIR)), 0); // a folder
    }
};

QTEST_GUILESS_MAIN(TestMalformed)
#include "tst_malformed.moc"
