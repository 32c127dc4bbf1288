// The pooled pixel blocks of big pictures: reuse, bounds, and pictures still shared when their
// handle goes.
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

    void lastReferenceMayGoOnAnotherThread() {
        QImage a = allocatePixels(3000, 2000, QImage::Format_Indexed8);
        const uchar* bits = a.constBits();
        std::thread([moved = std::move(a)]() mutable { moved = QImage(); }).join();
        QCOMPARE(allocatePixels(3000, 2000, QImage::Format_Indexed8).constBits(), bits);
    }
};

QTEST_GUILESS_MAIN(TestPictureMemory)
#include "tst_picture_memory.moc"
