// Brightness, grey levels, smoothing, halftone and colour reduction, checked against their
// definitions on small pictures made here.
#include "routine_pictures.h"

#include "imaging/dib.h"

#include <QColor>
#include <QTest>

using namespace imaging;
using namespace routine_pictures;

namespace {

// Holds a shifted channel in 0..255; for example, 200 + 127 becomes 255.
int clampByte(int v) {
    return std::clamp(v, 0, 255);
}

// A true colour picture of one colour.
QImage uniform(int w, int h, QRgb colour) {
    QImage p(w, h, QImage::Format_BGR888);
    p.fill(QColor::fromRgb(colour)); // fill(uint) would store the raw value, not the colour
    return p;
}

} // namespace

class TestRoutinesTone : public QObject {
    Q_OBJECT
private slots:
    // Levels run 0 to 200, with 100 leaving the picture as it is; 99 and 101 check the smallest
    // steps either side.
    void brighten_data() {
        QTest::addColumn<int>("level");
        for (int level : {0, 1, 37, 99, 100, 101, 150, 200})
            QTest::addRow("%d", level) << level;
    }
    void brighten() {
        QFETCH(int, level);
        // The shift in channel units, truncated toward zero by integer division: 150 gives 50 *
        // 255 / 100 = 127, 37 gives -160 (from -160.65), 0 gives -255 and 200 gives +255.
        const int shift = (level - 100) * 255 / 100;
        auto moved = [shift](QRgb c) {
            return qRgb(clampByte(qRed(c) + shift), clampByte(qGreen(c) + shift),
                        clampByte(qBlue(c) + shift));
        };
        for (Kind kind : {Kind::True, Kind::Palette, Kind::Mono}) {
            const QImage picture = make(kind, 9, 5);
            Held in(picture);
            Held out(BrightenDIB(in.dib, level));
            const QImage b = out.image();
            QCOMPARE(b.format(), picture.format());
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x) {
                    QCOMPARE(colourAt(b, x, y), moved(colourAt(picture, x, y)));
                    // Palette pictures must keep every index, so only the table entries move.
                    if (kind != Kind::True) QCOMPARE(b.pixelIndex(x, y), picture.pixelIndex(x, y));
                }
            // The table keeps its count of entries, and each entry is shifted like a true colour
            // pixel.
            if (kind != Kind::True) {
                QCOMPARE(b.colorCount(), picture.colorCount());
                for (int i = 0; i < b.colorCount(); ++i)
                    QCOMPARE(b.color(i), moved(picture.color(i)));
            }
        }
    }

    // Levels outside 0..200 give a 0 handle.
    void brightenRefusesLevelsOutside() {
        Held in(make(Kind::True, 3, 3));
        QCOMPARE(BrightenDIB(in.dib, -1), 0);
        QCOMPARE(BrightenDIB(in.dib, 201), 0);
    }

    // Expected greys are 0.299 R + 0.587 G + 0.114 B rounded to nearest, as the decimals beside
    // the rows show; for example, (0,5,5) gives 3.505, which rounds to 4.
    void gray_data() {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("grey");
        QTest::newRow("red") << qRgb(255, 0, 0) << 76;    // 76.245
        QTest::newRow("green") << qRgb(0, 255, 0) << 150; // 149.685
        QTest::newRow("blue") << qRgb(0, 0, 255) << 29;   // 29.07
        QTest::newRow("white") << qRgb(255, 255, 255) << 255;
        QTest::newRow("mixed") << qRgb(128, 64, 32) << 79;    // 79.488
        QTest::newRow("half up") << qRgb(0, 5, 5) << 4;       // 3.505
        QTest::newRow("near half") << qRgb(10, 10, 11) << 10; // 10.114
    }
    void gray() {
        QFETCH(QRgb, colour);
        QFETCH(int, grey);
        // Every pixel uses index 1, so the palette picture's grey comes from its table entry while
        // black at index 0 goes unused.
        QImage palette(3, 2, QImage::Format_Indexed8);
        palette.setColorTable({qRgb(0, 0, 0), colour});
        palette.fill(1);
        for (const QImage& picture : {uniform(3, 2, colour), palette}) {
            Held in(picture);
            Held out(GrayDIB(in.dib));
            const QImage g = out.image();
            QCOMPARE(g.format(), QImage::Format_Indexed8);
            // The result always carries a 256-entry grey ramp, so a pixel's index equals its grey
            // level.
            QCOMPARE(g.colorCount(), 256);
            for (int i = 0; i < 256; ++i)
                QCOMPARE(g.color(i), qRgb(i, i, i));
            // The picture is uniform, so one pixel stands for all.
            QCOMPARE(g.pixelIndex(2, 1), grey);
        }
    }

    // Every colour channel becomes 255 minus itself, whatever the store; alpha and the source
    // (shared with the result's caller) stay as they were; odd widths check the row padding.
    void invertedPicture_data() {
        QTest::addColumn<int>("format");
        QTest::addRow("BGR888") << int(QImage::Format_BGR888);
        QTest::addRow("RGB888") << int(QImage::Format_RGB888);
        QTest::addRow("RGB32") << int(QImage::Format_RGB32);
        QTest::addRow("ARGB32") << int(QImage::Format_ARGB32);
        QTest::addRow("Indexed8") << int(QImage::Format_Indexed8);
    }
    void invertedPicture() {
        QFETCH(int, format);
        // Built in ARGB32 with varied alpha and then converted to the row's format; formats
        // without alpha end with opaque pixels.
        QImage source(7, 5, QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba(37 * x + y, 255 - 11 * y, 51 * x, 40 * y + x));
        if (format != QImage::Format_ARGB32)
            source = source.convertToFormat(QImage::Format(format));
        const QImage kept = source.copy();
        const QImage inverted = InvertedPicture(source);
        QCOMPARE(inverted.size(), source.size());
        // The source must come through unchanged.
        QCOMPARE(source, kept);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QRgb in = source.pixel(x, y), out = inverted.pixel(x, y);
                // Each channel must be 255 minus itself, and alpha must be as read from the
                // source.
                QCOMPARE(out, qRgba(255 - qRed(in), 255 - qGreen(in), 255 - qBlue(in), qAlpha(in)));
            }
    }

    void smoothKnownPatterns() {
        // One white dot on black: the binomial kernel itself, divided by 16, rounded.
        QImage dot = uniform(5, 5, qRgb(0, 0, 0));
        dot.setPixel(2, 2, qRgb(255, 255, 255));
        Held d(dot);
        Held ds(SmoothDIB(d.dib, 1));
        const QImage s = ds.image();
        QCOMPARE(s.format(), QImage::Format_BGR888);
        // Each entry is 255 times the 1-2-1 by 1-2-1 weight over 16, rounded: corners 15.9 become
        // 16, sides 31.9 become 32, and the centre 63.75 becomes 64.
        const int expected[3][3] = {{16, 32, 16}, {32, 64, 32}, {16, 32, 16}};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool near = qAbs(x - 2) <= 1 && qAbs(y - 2) <= 1;
                // Maps the 3x3 neighbourhood of (2,2) onto rows and columns 0 to 2 of expected;
                // every other pixel must stay black.
                QCOMPARE(qRed(s.pixel(x, y)), near ? expected[y - 1][x - 1] : 0);
            }
        // Edges repeat: black column beside white column, any height.
        QImage edge = uniform(2, 3, qRgb(0, 0, 0));
        // The right column is white, so each row reads black then white.
        for (int y = 0; y < 3; ++y)
            edge.setPixel(1, y, qRgb(255, 255, 255));
        Held e(edge);
        Held es(SmoothDIB(e.dib, 1));
        for (int y = 0; y < 3; ++y) {
            QCOMPARE(es.image().pixel(0, y), qRgb(64, 64, 64));    // (3*0 + 255) * 4 / 16
            QCOMPARE(es.image().pixel(1, y), qRgb(191, 191, 191)); // (0 + 3*255) * 4 / 16
        }
        // A single pixel and a palette picture in true colour.
        Held one(uniform(1, 1, qRgb(9, 99, 199)));
        Held ones(SmoothDIB(one.dib, 1));
        // A 1x1 picture's neighbours all repeat itself, so smoothing leaves its colour exactly as
        // it was.
        QCOMPARE(ones.image().pixel(0, 0), qRgb(9, 99, 199));
        Held p(make(Kind::Mono, 7, 3));
        Held ps(SmoothDIB(p.dib, 1));
        // A mono source comes out in true colour.
        QCOMPARE(ps.image().format(), QImage::Format_BGR888);
        QCOMPARE(ps.image().size(), QSize(7, 3));
    }

    void halftoneLevels_data() {
        QTest::addColumn<int>("whiteDots");
        for (int k = 0; k <= 16; ++k)
            QTest::addRow("%d of 16 white", k) << k;
    }
    void halftoneLevels() {
        QFETCH(int, whiteDots);
        // The grey that k white dots of 16 stand for, rounded: k = 8 gives (2040 + 8) / 16 = 128,
        // and k = 16 gives 4088 / 16 = 255.
        const int grey = (whiteDots * 255 + 8) / 16;
        QImage palette(3, 2, QImage::Format_Indexed8);
        palette.setColorTable({qRgb(grey, grey, grey)});
        palette.fill(0);
        for (const QImage& picture : {uniform(3, 2, qRgb(grey, grey, grey)), palette}) {
            Held in(picture);
            Held out(HalftoneDIB(in.dib));
            const QImage h = out.image();
            QCOMPARE(h.format(), QImage::Format_Mono);
            // Each source pixel becomes a 4x4 cell, so 3x2 becomes 12x8 one-bit pixels.
            QCOMPARE(h.size(), QSize(12, 8));
            QCOMPARE(h.colorTable(), QList<QRgb>({qRgb(0, 0, 0), qRgb(255, 255, 255)}));
            for (int cy = 0; cy < 2; ++cy)
                for (int cx = 0; cx < 3; ++cx) {
                    // Counts the white dots (index 1) of cell (cx, cy); every cell must have
                    // exactly k.
                    int white = 0;
                    for (int j = 0; j < 4; ++j)
                        for (int i = 0; i < 4; ++i)
                            white += h.pixelIndex(4 * cx + i, 4 * cy + j);
                    QCOMPARE(white, whiteDots);
                }
            // Clustered: a cell with a few black dots has them together at its centre.
            if (whiteDots == 12) {
                // With 12 white dots, the 4 black ones must be the 2x2 centre of the first cell.
                for (QPoint centre : {QPoint(1, 1), QPoint(2, 1), QPoint(1, 2), QPoint(2, 2)})
                    QCOMPARE(h.pixelIndex(centre.x(), centre.y()), 0);
            }
        }
    }

    void halftoneSizeOfOddPictures_data() { addPictureRows(); }
    void halftoneSizeOfOddPictures() {
        QFETCH(QImage, picture);
        Held in(picture);
        Held out(HalftoneDIB(in.dib));
        QCOMPARE(out.image().size(), picture.size() * 4);
        // Black stays wholly black and white wholly white, cell by cell.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int g = qGray(colourAt(picture, x, y));
                if (g != 0 && g != 255) continue;
                // (4x+3, 4y+3) is the bottom-right dot of each cell, which must be black for a
                // black source pixel and white for a white one.
                QCOMPARE(out.image().pixelIndex(4 * x + 3, 4 * y + 3), g ? 1 : 0);
            }
    }

    // The highest bits per pixel for each count: 2 colours fit 1 bit, up to 16 fit 4, and up to
    // 256 fit 8.
    void reduceNeverExceedsCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bits");
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 4;
        QTest::newRow("16") << 16 << 4;
        QTest::newRow("17") << 17 << 8;
        QTest::newRow("256") << 256 << 8;
    }
    void reduceNeverExceedsCount() {
        QFETCH(int, count);
        QFETCH(int, bits);
        // Smooth gradients with fine texture: far more than 256 colours.
        QImage photo(61, 37, QImage::Format_BGR888);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 4, y * 6 + (x % 3) * 5, (x * y) % 256));
        // Guarantees the true colour picture has more colours than any count, so the reduction has
        // work to do.
        QVERIFY(distinctColours(photo) > 256);
        for (const QImage& picture : {photo, make(Kind::Palette, 30, 20)}) {
            Held in(picture);
            Held out(ReduceDIB(in.dib, count, -1));
            const QImage r = out.image();
            QVERIFY(!r.isNull());
            // A count of 2 gives a one-bit picture, and any other count gives 8-bit indices.
            QCOMPARE(r.format(), count == 2 ? QImage::Format_Mono : QImage::Format_Indexed8);
            QVERIFY(r.colorCount() <= count);
            QVERIFY(distinctColours(r) <= count);
            QVERIFY(DIBBitsPerPixel(out.dib) <= bits);
            QCOMPARE(r.size(), picture.size());
        }
    }

    // Pictures whose colours, counted in the row names, fit within count, so the reduction must
    // keep every pixel's colour exactly.
    void reduceKeepsColoursWhenFewEnough_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("count");
        QTest::newRow("true colour, 5 colours, n 5")
            << make(Kind::Palette, 13, 7).convertToFormat(QImage::Format_BGR888) << 5;
        QTest::newRow("palette of 5, n 200") << make(Kind::Palette, 13, 7) << 200;
        QTest::newRow("mono, n 2") << make(Kind::Mono, 11, 3) << 2;
        QTest::newRow("one colour, n 2") << uniform(3, 3, qRgb(7, 8, 9)) << 2;
        QTest::newRow("1x1, n 256") << uniform(1, 1, qRgb(200, 100, 50)) << 256;
    }
    void reduceKeepsColoursWhenFewEnough() {
        QFETCH(QImage, picture);
        QFETCH(int, count);
        Held in(picture);
        Held out(ReduceDIB(in.dib, count, -1));
        const QImage r = out.image();
        // Either palette format is accepted, as long as the colours match.
        QVERIFY(r.format() == QImage::Format_Indexed8 || r.format() == QImage::Format_Mono);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                QCOMPARE(colourAt(r, x, y), colourAt(picture, x, y));
    }

    void reduceRefusesCountsOutside() {
        Held in(make(Kind::True, 5, 5));
        // Counts outside 2..256 give a 0 handle.
        for (int n : {-1, 0, 1, 257, 100000})
            QCOMPARE(ReduceDIB(in.dib, n, -1), 0);
    }
};

// The tests need no GUI application, only Qt's core event loop.
QTEST_GUILESS_MAIN(TestRoutinesTone)
#include "tst_routines_tone.moc"
