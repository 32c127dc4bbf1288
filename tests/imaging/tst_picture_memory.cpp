// The pooled pixel blocks of big pictures: reuse, bounds, and pictures still shared when their
// handle goes; the ring of rows mapped twice.
#include "imaging/dib.h"
#include "imaging/picture_memory.h"

#include <QTest>

#include <cstring>
#include <thread>

using namespace imaging;

class TestPictureMemory : public QObject {
    Q_OBJECT
private slots:
    void init() { releasePooledPixels(); }

    void freedBlockServesThePictureAfter() {
        const uchar* first = nullptr;
        {
            QImage a = allocatePixels(3001, 2000, QImage::Format_BGR888); // 18 MB, odd width
            QVERIFY(!a.isNull());
            QCOMPARE(a.bytesPerLine(), 9004); // rows padded to 4 bytes, as QImage's own
            std::memset(a.bits(), 7, size_t(a.sizeInBytes())); // every byte is writable
            first = a.constBits();
            QCOMPARE(reinterpret_cast<quintptr>(first) % (2u << 20), 0u); // on a large page
        }
        QVERIFY(pooledPixelBytes() >= 3001 * 3 * 2000);
        const QImage b = allocatePixels(2000, 3001, QImage::Format_BGR888);
        QCOMPARE(b.constBits(), first);
        QCOMPARE(pooledPixelBytes(), 0);
        // A block much larger than the request is not wasted on it.
        { const QImage big = allocatePixels(6000, 4000, QImage::Format_BGR888); }
        const QImage small = allocatePixels(1500, 1000, QImage::Format_BGR888);
        QVERIFY(pooledPixelBytes() >= 72000000);
    }

    void smallPicturesAreNotPooled() {
        { const QImage a = allocatePixels(100, 100, QImage::Format_Indexed8); }
        QCOMPARE(pooledPixelBytes(), 0);
    }

    void poolIsBounded() {
        {
            QList<QImage> many;
            for (int i = 0; i < 8; ++i)
                many << allocatePixels(6000, 4000, QImage::Format_BGR888);
        }
        QVERIFY(pooledPixelBytes() > 0);
        QVERIFY(pooledPixelBytes() <= 3 * (72 << 20));
    }

    void sharedPictureOutlivesItsHandle() {
        QImage source = allocatePixels(3000, 2000, QImage::Format_BGR888);
        std::memset(source.bits(), 0x5A, size_t(source.sizeInBytes()));
        const DibHandle dib = DIBFromImage(source);
        source = QImage();
        const DibHandle copy = CopyDIB(dib);
        const QImage kept = DIBImage(copy); // shares the copy's pixels
        DIBFree(copy);
        DIBFree(dib);
        // The block of the copy is still in use: a new picture must not land on it.
        QImage next = allocatePixels(3000, 2000, QImage::Format_BGR888);
        QVERIFY(next.constBits() != kept.constBits());
        std::memset(next.bits(), 0, size_t(next.sizeInBytes()));
        QCOMPARE(kept.constBits()[0], uchar(0x5A));
        QCOMPARE(kept.constBits()[kept.sizeInBytes() - 1], uchar(0x5A));
    }

    void ringRowsMeetAcrossTheWrap_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowBytes");
        QTest::newRow("a wave window's rows") << 119 << 18004;
        QTest::newRow("a few narrow rows") << 3 << 7;
        QTest::newRow("one wide row") << 1 << 100000;
    }

    // Row i + rows() is row i: a write through either is read through the other, at both ends
    // of a row, so rows() rows from any row lie one stride apart.
    void ringRowsMeetAcrossTheWrap() {
        QFETCH(int, rows);
        QFETCH(int, rowBytes);
        RowRing ring;
        QVERIFY(ring.reserve(rows, rowBytes));
        QVERIFY(ring.rows() >= rows);
        QCOMPARE(ring.rows() & (ring.rows() - 1), 0);
        QVERIFY(ring.stride() >= rowBytes);
        QCOMPARE(ring.stride() % 64, 0);
        for (int i = 0; i < ring.rows(); ++i) {
            ring.row(i)[0] = uchar(i);
            ring.row(ring.rows() + i)[ring.stride() - 1] = uchar(i + 1);
        }
        for (int i = 0; i < ring.rows(); ++i) {
            QCOMPARE(ring.row(ring.rows() + i)[0], uchar(i));
            QCOMPARE(ring.row(i)[ring.stride() - 1], uchar(i + 1));
        }
        // Asked again for as many rows or fewer of the same width, it keeps its memory and what
        // it holds; for more, it grows.
        uchar* const first = ring.row(0);
        QVERIFY(ring.reserve(rows, rowBytes));
        QVERIFY(ring.reserve(1, int(ring.stride()) - 63));
        QCOMPARE(ring.row(0), first);
        QCOMPARE(ring.row(ring.rows() - 1)[0], uchar(ring.rows() - 1));
        const int held = ring.rows();
        QVERIFY(ring.reserve(held + 1, rowBytes));
        QVERIFY(ring.rows() > held);
        // Moved, the memory goes with it.
        uchar* const grown = ring.row(0);
        RowRing moved = std::move(ring);
        QCOMPARE(moved.row(0), grown);
        QCOMPARE(ring.rows(), 0);
    }

    void ringOfNothingIsRefused() {
        RowRing ring;
        QVERIFY(!ring.reserve(0, 64));
        QVERIFY(!ring.reserve(4, 0));
        QCOMPARE(ring.rows(), 0);
    }

    void lastReferenceMayGoOnAnotherThread() {
        QImage a = allocatePixels(3000, 2000, QImage::Format_Indexed8);
        const uchar* bits = a.constBits();
        std::thread([moved = std::move(a)]() mutable { moved = QImage(); }).join();
        QCOMPARE(allocatePixels(3000, 2000, QImage::Format_Indexed8).constBits(), bits);
    }
};

QTEST_GUILESS_MAIN(TestPictureMemory)
#include "tst_picture_memory.moc"
