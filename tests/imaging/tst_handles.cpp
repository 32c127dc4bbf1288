// The handle rules of the image library: 0, freed and unknown handles give 0 from every
// routine, never a crash; DIBFree twice is harmless; handles are never reused; every routine
// leaves its inputs unchanged and valid; each failure leaves a line in ilerr.out.
#include "routine_pictures.h"

#include "imaging/dib.h"
#include "imaging/error_report.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

using namespace imaging;
using namespace routine_pictures;

namespace {

using Routine = std::function<DibHandle(DibHandle)>;

// Every routine that takes a handle, with arguments that succeed on a good picture.
QList<QPair<const char*, Routine>> routines() {
    // Each lambda fixes arguments that succeed on a good picture, so a 0 result in the tests can
    // come only from the handle; WriteDIBToFile's result is cast to DibHandle so that its lambda
    // matches Routine too.
    return {
        {"CopyDIB", [](DibHandle h) { return CopyDIB(h); }},
        {"RotateDIB", [](DibHandle h) { return RotateDIB(h, 90); }},
        {"MirrorDIB", [](DibHandle h) { return MirrorDIB(h, -1); }},
        {"ReduceDIB", [](DibHandle h) { return ReduceDIB(h, 4, -1); }},
        {"ZoomDIB", [](DibHandle h) { return ZoomDIB(h, 150, 150); }},
        {"BrightenDIB", [](DibHandle h) { return BrightenDIB(h, 140); }},
        {"SmoothDIB", [](DibHandle h) { return SmoothDIB(h, 1); }},
        {"GrayDIB", [](DibHandle h) { return GrayDIB(h); }},
        {"HalftoneDIB", [](DibHandle h) { return HalftoneDIB(h); }},
        {"ExpandToTrueDIB", [](DibHandle h) { return ExpandToTrueDIB(h); }},
        {"ClipDIB", [](DibHandle h) { return ClipDIB(h, 1, 1, 3, 2); }},
        {"MergeDIB as base", [](DibHandle h) { return MergeDIB(h, h, 2, 1); }},
        {"WriteDIBToFile",
         [](DibHandle h) {
             return DibHandle(WriteDIBToFile(
                 h, QDir::temp().filePath("lumbrado-handles-never-written/x.bmp"), 0));
         }},
    };
}

// Counts newline characters in the error report; a report that cannot be opened counts as 0, so
// the first failure of a run still shows as one line more.
int reportLines() {
    QFile f(errorReportPath());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().count('\n');
}

} // namespace

class TestHandles : public QObject {
    Q_OBJECT
private slots:
    // The row value picks how the bad handle is made below; the "0" row keeps the initial 0.
    void badHandlesGiveZero_data() {
        QTest::addColumn<int>("which"); // 0: none, 1: freed, 2: never given, 3: negative
        QTest::newRow("0") << 0;
        QTest::newRow("freed") << 1;
        QTest::newRow("unknown") << 2;
        QTest::newRow("negative") << 3;
    }
    void badHandlesGiveZero() {
        QFETCH(int, which);
        DibHandle bad = 0;
        if (which == 1) {
            // A handle that was valid once and is then freed, so the number has been issued.
            bad = DIBFromImage(make(Kind::True, 4, 4));
            QVERIFY(bad != 0);
            DIBFree(bad);
        } else if (which == 2) {
            bad = 0x7ffffff0;
        } else if (which == 3) {
            bad = -7;
        }
        const DibHandle good = DIBFromImage(make(Kind::True, 6, 5));
        // Each routine must give 0 and add exactly one report line; the count is taken again
        // before every call, so one call writing two lines or none fails here.
        for (const auto& [name, routine] : routines()) {
            const int before = reportLines();
            QVERIFY2(routine(bad) == 0, name);
            QVERIFY2(reportLines() == before + 1, name);
        }
        // Passes the bad handle as the merged picture rather than the base, which the routines()
        // entry does not cover.
        QCOMPARE(MergeDIB(good, bad, 0, 0), 0);
        QVERIFY(DIBImage(bad).isNull());
        QCOMPARE(DIBBitsPerPixel(bad), 0);
        DIBFree(bad); // nothing happens
        // The good picture must be intact after every failed call above.
        QCOMPARE(DIBImage(good).size(), QSize(6, 5));
        DIBFree(good);
    }

    // Handles only grow: b > a, and c > b even after a was freed, so a freed number is not handed
    // out again.
    void freeTwiceIsHarmlessAndHandlesAreNotReused() {
        const DibHandle a = DIBFromImage(make(Kind::Palette, 3, 3));
        const DibHandle b = CopyDIB(a);
        QVERIFY(a > 0 && b > a);
        DIBFree(a);
        DIBFree(a);
        QVERIFY(!DIBImage(b).isNull()); // the other picture is untouched
        const DibHandle c = DIBFromImage(make(Kind::Mono, 3, 3));
        QVERIFY(c > b);
        QVERIFY(DIBImage(a).isNull());
        DIBFree(b);
        DIBFree(c);
        QCOMPARE(DIBFromImage(QImage()), 0);
    }

    void inputsStayUnchangedAndValid_data() { addPictureRows(); }
    void inputsStayUnchangedAndValid() {
        QFETCH(QImage, picture);
        const DibHandle in = DIBFromImage(picture);
        // copy() detaches the snapshot, so the later comparison cannot share pixel data with the
        // stored picture.
        const QImage before = DIBImage(in).copy();
        for (const auto& [name, routine] : routines()) {
            // WriteDIBToFile gives no new picture to compare or free.
            if (QByteArray(name) == "WriteDIBToFile") continue;
            const DibHandle out = routine(in);
            // ClipDIB's rectangle starts at (1, 1), which exists only when both width and height
            // are at least 2.
            if (QByteArray(name) == "ClipDIB" && (picture.width() < 2 || picture.height() < 2)) {
                QCOMPARE(out, 0); // the rectangle lies outside a 1-pixel picture
            } else {
                QVERIFY2(out != 0 && out != in, name);
            }
            QVERIFY2(samePicture(DIBImage(in), before), name);
            // Freeing the result before checking the input shows that freeing an output never
            // invalidates its source.
            DIBFree(out);
            QVERIFY2(!DIBImage(in).isNull(), name);
        }
        DIBFree(in);
    }

    // Any picture handed over becomes true colour with its colour channels as they stand, the
    // alpha channel dropped (not composited), whatever its format and size.
    void fromImageKeepsTheColours_data() {
        QTest::addColumn<QImage>("picture");
        // The channels come from the coordinates, so neighbouring pixels differ; pixel (2, 1) is
        // red 74, green 53, blue 3 (2 xor 1), alpha 85.
        const auto filled = [](int width, int height, QImage::Format format) {
            QImage image(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixel(
                        x, y,
                        qRgba(x * 37 % 256, y * 53 % 256, (x ^ y) % 256, (x + 3 * y) * 17 % 256));
            // Converting to RGB32 or Grayscale8 drops the alpha values, and Grayscale8 also turns
            // the colours to grey; the expected colours are read back from this converted picture.
            return image.convertToFormat(format);
        };
        QTest::newRow("RGB32") << filled(7, 5, QImage::Format_RGB32);
        QTest::newRow("ARGB32, every alpha") << filled(9, 6, QImage::Format_ARGB32);
        // Width 1501 gives 4503-byte BGR888 rows, which QImage pads to a multiple of four, so row
        // padding is checked.
        QTest::newRow("ARGB32, large") << filled(1501, 1003, QImage::Format_ARGB32);
        QTest::newRow("RGB32, large") << filled(1500, 1001, QImage::Format_RGB32);
        QTest::newRow("RGB888") << filled(5, 4, QImage::Format_RGB888);
        QTest::newRow("grey") << filled(6, 3, QImage::Format_Grayscale8);
    }
    void fromImageKeepsTheColours() {
        QFETCH(QImage, picture);
        const DibHandle dib = DIBFromImage(picture);
        const QImage stored = DIBImage(dib);
        QCOMPARE(stored.format(), QImage::Format_BGR888);
        QCOMPARE(stored.size(), picture.size());
        // ARGB32 is not premultiplied, so its colour channels are the stored values without alpha
        // scaling, matching "not composited".
        const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qRgb(qRed(straight.pixel(x, y)), qGreen(straight.pixel(x, y)),
                         qBlue(straight.pixel(x, y))) != stored.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        DIBFree(dib);
    }
};

QTEST_GUILESS_MAIN(TestHandles)
#include "tst_handles.moc"
