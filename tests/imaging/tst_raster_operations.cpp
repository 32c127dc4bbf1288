// The six boolean raster operations, checked bit for bit against the Windows raster-operation
// codes they stand for, and the drawing of a source onto a destination at an offset: the covered
// part combined, the rest of the destination kept, the source cut at the edges.
#include "routine_pictures.h"

#include "imaging/raster_operation.h"

#include <QTest>

#include <cstdint>

using imaging::RasterOperation;
using namespace routine_pictures;

Q_DECLARE_METATYPE(RasterOperation)

namespace {

// A ternary raster-operation code gives its result for each combination of pattern, source and
// destination bits in its third byte: bit (P << 2 | S << 1 | D). Drawing a picture uses no
// pattern, so bit (S << 1 | D) of that byte is the result.
int bitOfCode(quint32 code, int s, int d) {
    return int((code >> 16) >> ((s << 1) | d)) & 1;
}

std::uint8_t byteOfCode(quint32 code, std::uint8_t s, std::uint8_t d) {
    std::uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit)
        out |= std::uint8_t(bitOfCode(code, (s >> bit) & 1, (d >> bit) & 1) << bit);
    return out;
}

// 256 x 256 pictures whose red and green channels together hold every pair of byte values of
// source and destination: S is (x, y, x + y), D is (y, x, 3x + 5y).
QImage everyPairSource() {
    QImage p(256, 256, QImage::Format_BGR888);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            p.setPixel(x, y, qRgb(x, y, (x + y) & 255));
    return p;
}

QImage everyPairDestination() {
    QImage p(256, 256, QImage::Format_BGR888);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            p.setPixel(x, y, qRgb(y, x, (3 * x + 5 * y) & 255));
    return p;
}

QRgb expectedPixel(quint32 code, QRgb s, QRgb d) {
    return qRgb(byteOfCode(code, qRed(s), qRed(d)), byteOfCode(code, qGreen(s), qGreen(d)),
                byteOfCode(code, qBlue(s), qBlue(d)));
}

void addOperationRows() {
    QTest::addColumn<RasterOperation>("op");
    QTest::addColumn<quint32>("code");
    QTest::newRow("MERGEPAINT") << RasterOperation::MergePaint << quint32(0xBB0226);
    QTest::newRow("SRCAND") << RasterOperation::SourceAnd << quint32(0x8800C6);
    QTest::newRow("NOTSRCERASE") << RasterOperation::NotSourceErase << quint32(0x1100A6);
    QTest::newRow("SRCERASE") << RasterOperation::SourceErase << quint32(0x440328);
    QTest::newRow("SRCINVERT") << RasterOperation::SourceInvert << quint32(0x660046);
    QTest::newRow("SRCPAINT") << RasterOperation::SourcePaint << quint32(0xEE0086);
}

// Every pixel of the result against the code: where the source covers it, the operation of
// both; elsewhere the destination's own colour.
bool followsCode(const QImage& result, const QImage& destination, const QImage& source, int x,
                 int y, quint32 code) {
    if (result.size() != destination.size() || result.format() != QImage::Format_BGR888)
        return false;
    for (int row = 0; row < result.height(); ++row)
        for (int col = 0; col < result.width(); ++col) {
            const QRgb d = colourAt(destination, col, row);
            const bool covered =
                col >= x && col < x + source.width() && row >= y && row < y + source.height();
            const QRgb want =
                covered ? expectedPixel(code, colourAt(source, col - x, row - y), d) : d;
            if (colourAt(result, col, row) != want) {
                qWarning("pixel %d,%d: %08x, expected %08x", col, row, colourAt(result, col, row),
                         want);
                return false;
            }
        }
    return true;
}

} // namespace

class TestRasterOperations : public QObject {
    Q_OBJECT
private slots:
    void everyByteValueBitForBit_data() { addOperationRows(); }
    void everyByteValueBitForBit() {
        QFETCH(RasterOperation, op);
        QFETCH(quint32, code);
        const QImage s = everyPairSource(), d = everyPairDestination();
        const QImage result = imaging::DrawWithRasterOperation(d, s, 0, 0, op);
        QVERIFY(followsCode(result, d, s, 0, 0, code));
        for (int byte = 0; byte < 256; ++byte)
            for (int under = 0; under < 256; ++under)
                QCOMPARE(imaging::RasterOperationByte(op, std::uint8_t(byte), std::uint8_t(under)),
                         byteOfCode(code, std::uint8_t(byte), std::uint8_t(under)));
    }

    // The source at an offset on a destination of every store format: covered pixels combined,
    // the others kept, the source cut where it leaves the destination.
    void placement_data() {
        QTest::addColumn<QImage>("destination");
        QTest::addColumn<QImage>("source");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        for (Kind kind : {Kind::True, Kind::Palette, Kind::Mono}) {
            const QImage d = make(kind, 23, 11);
            const QImage s = make(Kind::True, 7, 5).mirrored(true, false);
            QTest::addRow("%s, at the corner", kindName(kind)) << d << s << 0 << 0;
            QTest::addRow("%s, inside", kindName(kind)) << d << s << 6 << 3;
            QTest::addRow("%s, over the top-left edges", kindName(kind)) << d << s << -3 << -2;
            QTest::addRow("%s, over the bottom-right edges", kindName(kind)) << d << s << 19 << 8;
            QTest::addRow("%s, beside it", kindName(kind)) << d << s << 23 << 0;
            QTest::addRow("%s, above it", kindName(kind)) << d << s << 2 << -5;
            QTest::addRow("%s, a palette source", kindName(kind))
                << d << make(Kind::Palette, 9, 4) << 4 << 2;
            QTest::addRow("%s, a larger source, cut", kindName(kind))
                << d << make(Kind::True, 40, 30) << -4 << -6;
        }
        // Big enough to be shared out between threads, at an odd offset.
        QTest::newRow("big pictures")
            << make(Kind::True, 1601, 1203) << make(Kind::True, 900, 1500) << 777 << -301;
    }
    void placement() {
        QFETCH(QImage, destination);
        QFETCH(QImage, source);
        QFETCH(int, x);
        QFETCH(int, y);
        const QImage destinationBefore = destination.copy(), sourceBefore = source.copy();
        const QImage result = imaging::DrawWithRasterOperation(destination, source, x, y,
                                                               RasterOperation::SourceInvert);
        QVERIFY(followsCode(result, destination, source, x, y, 0x660046));
        QCOMPARE(destination, destinationBefore);
        QCOMPARE(source, sourceBefore);

        // Drawn on D itself: the same result, whether D's pixels are its own (combined where
        // they lie) or shared with another picture, which then keeps its own.
        QImage own = destination.convertToFormat(QImage::Format_BGR888).copy();
        QVERIFY(
            imaging::DrawOnWithRasterOperation(own, source, x, y, RasterOperation::SourceInvert));
        QCOMPARE(own, result);
        QImage shared = destination;
        QVERIFY(imaging::DrawOnWithRasterOperation(shared, source, x, y,
                                                   RasterOperation::SourceInvert));
        QCOMPARE(shared, result);
        QCOMPARE(destination, destinationBefore);
    }

    // A picture drawn onto itself: the source is read as it was.
    void drawnOnItself() {
        QImage d = make(Kind::True, 9, 7).convertToFormat(QImage::Format_BGR888).copy();
        const QImage before = d.copy();
        QVERIFY(imaging::DrawOnWithRasterOperation(d, d, 2, 1, RasterOperation::SourceAnd));
        QVERIFY(followsCode(d, before, before, 2, 1, 0x8800C6));
        QImage none;
        QVERIFY(!imaging::DrawOnWithRasterOperation(none, d, 0, 0, RasterOperation::SourceAnd));
        QVERIFY(none.isNull());
    }

    // Offsets that would wrap round in 32 bits land nowhere near the destination.
    void farOffsets() {
        const QImage d = make(Kind::True, 10, 10), s = make(Kind::True, 4, 4);
        for (std::int64_t far : {std::int64_t(1) << 32, -(std::int64_t(1) << 32) + 2}) {
            const QImage result =
                imaging::DrawWithRasterOperation(d, s, far, 0, RasterOperation::SourceAnd);
            QCOMPARE(result, d);
        }
    }

    void missingPictures() {
        const QImage d = make(Kind::Palette, 6, 4);
        // No source: the destination in true colour.
        const QImage alone =
            imaging::DrawWithRasterOperation(d, QImage(), 0, 0, RasterOperation::SourcePaint);
        QCOMPARE(alone.format(), QImage::Format_BGR888);
        QCOMPARE(alone, d.convertToFormat(QImage::Format_BGR888));
        // Nothing to draw on.
        QVERIFY(imaging::DrawWithRasterOperation(QImage(), d, 0, 0, RasterOperation::SourcePaint)
                    .isNull());
    }

    void solidPicture() {
        const QImage p = imaging::SolidPicture(5, 3, qRgba(255, 128, 1, 7));
        QCOMPARE(p.size(), QSize(5, 3));
        QCOMPARE(p.format(), QImage::Format_BGR888);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                QCOMPARE(colourAt(p, x, y), qRgb(255, 128, 1));
    }
};

QTEST_GUILESS_MAIN(TestRasterOperations)
#include "tst_raster_operations.moc"
