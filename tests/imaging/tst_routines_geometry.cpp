// Rotation, mirror, clip, merge, zoom, expansion and copy on small pictures of every store
// format, checked pixel by pixel against the definition of each routine.
#include "routine_pictures.h"

#include "imaging/dib.h"

#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

using namespace imaging;
using namespace routine_pictures;

namespace {

// The source pixels of each target pixel of one axis, with their weights, by the definition:
// the area each target pixel covers when shrinking, linear between the two nearest pixel
// centres (edges held) when enlarging.
using AxisWeights = std::vector<std::vector<std::pair<int, double>>>;
// Builds, for each target pixel along one axis, the source indices it draws on and their weights.
// When shrinking (scale above 1), the target pixel covers source interval [i*scale, (i+1)*scale),
// and each source pixel weighs its overlap divided by scale. For example, 3 into 2 gives scale
// 1.5, so target 0 takes pixel 0 at 1/1.5 ≈ 0.667 and pixel 1 at 0.5/1.5 ≈ 0.333. At scale 1 and
// when enlarging, it maps the target's centre back into source coordinates instead.
AxisWeights axisWeights(int source, int target) {
    AxisWeights weights(static_cast<size_t>(target));
    const double scale = double(source) / target;
    for (int i = 0; i < target; ++i) {
        auto& w = weights[size_t(i)];
        if (scale > 1) {
            const double from = i * scale, to = (i + 1) * scale;
            // The s < source test stops at the last source pixel even when to, computed in
            // floating point, lands a hair past the source's end; s < to ends the interval.
            for (int s = int(from); s < source && s < to; ++s)
                w.push_back({s, (std::min<double>(s + 1, to) - std::max<double>(s, from)) / scale});
        } else {
            // Clamping holds the edges. With 2 into 8 (scale 0.25), target 0 maps to -0.375 and
            // target 7 to 1.375, and both are clamped so they copy the end pixels. Target 3 maps
            // to 0.375, taking pixel 0 at 0.625 and pixel 1 at 0.375.
            const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(source - 1));
            const int left = int(at);
            w.push_back({left, 1 - (at - left)});
            // The right neighbour is added only when at has a fraction, so at the clamped right
            // edge (at equal to source - 1) left + 1 never indexes past the source. At scale 1, at
            // equals i, so each target copies exactly one pixel.
            if (at > left) w.push_back({left + 1, at - left});
        }
    }
    return weights;
}

// The largest difference of one channel between the picture scaled by ScaledPicture and the
// definition computed in double precision.
int worstScalingError(const QImage& picture, int width, int height) {
    // A result of the wrong size returns INT_MAX, so the caller's check fails on the size instead
    // of the loops below reading pixels the result does not have.
    const QImage scaled = ScaledPicture(picture, width, height);
    if (scaled.size() != QSize(width, height)) return INT_MAX;
    const auto across = axisWeights(picture.width(), width);
    const auto down = axisWeights(picture.height(), height);
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            // The weight of a source pixel is the product of its row and column weights, so the
            // reference sums the whole rectangle both lists span, in double precision, rounding
            // only at the end.
            for (const auto& [sy, wy] : down[size_t(y)])
                for (const auto& [sx, wx] : across[size_t(x)]) {
                    const QRgb c = colourAt(picture, sx, sy);
                    r += wy * wx * qRed(c), g += wy * wx * qGreen(c), b += wy * wx * qBlue(c);
                }
            const QRgb got = colourAt(scaled, x, y);
            // Keeps the largest absolute difference over every channel of every pixel; the caller
            // accepts 1 to allow for rounding.
            worst = std::max({worst, std::abs(qRed(got) - int(std::lround(r))),
                              std::abs(qGreen(got) - int(std::lround(g))),
                              std::abs(qBlue(got) - int(std::lround(b)))});
        }
    return worst;
}

// A nearly white picture: sums of many rows come close to what 16 bits hold.
QImage nearlyWhite(int w, int h) {
    QImage p(w, h, QImage::Format_BGR888);
    p.fill(qRgb(255, 255, 255));
    // Sparse off-white pixels, on every 7th row and every 5th column shifted by the row mod 3,
    // make a wrong weight visible while most of the picture stays at 255 and keeps the totals
    // high.
    for (int y = 0; y < h; y += 7)
        for (int x = y % 3; x < w; x += 5)
            p.setPixel(x, y, qRgb(250, 0, 255));
    return p;
}

} // namespace

class TestRoutinesGeometry : public QObject {
    Q_OBJECT
private slots:
    void rotateFollowsDefinition_data() { addPictureRows(); }
    // For each angle, the result must keep format and colour table, swap width and height at 90
    // and 270 degrees, and hold at each pixel the source pixel the rotation maps there.
    void rotateFollowsDefinition() {
        QFETCH(QImage, picture);
        Held in(picture);
        const int w = picture.width(), h = picture.height();
        for (int degrees : {90, 180, 270}) {
            Held out(RotateDIB(in.dib, degrees));
            const QImage r = out.image();
            QVERIFY(!r.isNull());
            QCOMPARE(r.format(), picture.format());
            QCOMPARE(r.colorTable(), picture.colorTable());
            QCOMPARE(r.size(), degrees == 180 ? picture.size() : picture.size().transposed());
            // For a 4x3 source turned 90 degrees, the result is 3x4; its (0,0) reads source (0,2)
            // and its (2,0) reads source (0,0), so the left column, read upwards, becomes the top
            // row.
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x) {
                    // Clockwise: the left column of the source becomes the top row.
                    const QPoint from = degrees == 90    ? QPoint(y, h - 1 - x)
                                        : degrees == 180 ? QPoint(w - 1 - x, h - 1 - y)
                                                         : QPoint(w - 1 - y, x);
                    // colourAt compares looked-up colours, so palette pictures are checked by
                    // colour and not only by index.
                    QCOMPARE(colourAt(r, x, y), colourAt(picture, from.x(), from.y()));
                }
        }
    }

    void mirrorFollowsDefinition_data() { addPictureRows(); }
    void mirrorFollowsDefinition() {
        QFETCH(QImage, picture);
        Held in(picture);
        // The result must keep size, format and table, with each row read right to left.
        Held out(MirrorDIB(in.dib, -1));
        const QImage m = out.image();
        QCOMPARE(m.format(), picture.format());
        QCOMPARE(m.colorTable(), picture.colorTable());
        QCOMPARE(m.size(), picture.size());
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                QCOMPARE(colourAt(m, x, y), colourAt(picture, picture.width() - 1 - x, y));
    }

    void turnsAndMirrorsComposeToIdentity_data() { addPictureRows(); }
    void turnsAndMirrorsComposeToIdentity() {
        QFETCH(QImage, picture);
        Held in(picture);
        // Starts from a copy so each turn can free the handle it replaced without ever freeing
        // in.dib.
        DibHandle turned = CopyDIB(in.dib);
        for (int i = 0; i < 4; ++i) {
            const DibHandle next = RotateDIB(turned, 90);
            // The previous handle is freed only after RotateDIB has produced the next one from it.
            DIBFree(turned);
            turned = next;
        }
        Held four(turned);
        QVERIFY(samePicture(four.image(), DIBImage(in.dib)));
        // Mirroring twice, turning 90 then 270 degrees, and two half turns must each give back the
        // original pixels.
        Held once(MirrorDIB(in.dib, -1)), twice(MirrorDIB(once.dib, -1));
        QVERIFY(samePicture(twice.image(), DIBImage(in.dib)));
        Held right(RotateDIB(in.dib, 90)), back(RotateDIB(right.dib, 270));
        QVERIFY(samePicture(back.image(), DIBImage(in.dib)));
        Held half(RotateDIB(in.dib, 180)), halfAgain(RotateDIB(half.dib, 180));
        QVERIFY(samePicture(halfAgain.image(), DIBImage(in.dib)));
    }

    // Pictures big enough to span many tiles and to be shared between threads, with odd sizes
    // so that the last tile of each direction is partial.
    void turnsOfBigPictures_data() {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("true colour 1237x1301") << make(Kind::True, 1237, 1301);
        QTest::newRow("palette 2333x1811") << make(Kind::Palette, 2333, 1811);
    }
    // Compares stored bytes rather than colours, so for the palette row the indices themselves
    // must land in the right places.
    void turnsOfBigPictures() {
        QFETCH(QImage, picture);
        Held in(picture);
        const int w = picture.width(), h = picture.height();
        // Bytes per pixel from the depth; the memcmp below needs whole bytes per pixel, which
        // formats of 8 bits or more have.
        const int bytes = picture.depth() / 8;
        for (int degrees : {90, 180, 270}) {
            Held out(RotateDIB(in.dib, degrees));
            const QImage r = out.image();
            QCOMPARE(r.size(), degrees == 180 ? picture.size() : picture.size().transposed());
            // Counting mismatches and comparing once avoids a QCOMPARE for each of millions of
            // pixels and reports how many are wrong.
            qint64 wrong = 0;
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x) {
                    const QPoint from = degrees == 90    ? QPoint(y, h - 1 - x)
                                        : degrees == 180 ? QPoint(w - 1 - x, h - 1 - y)
                                                         : QPoint(w - 1 - y, x);
                    wrong += std::memcmp(r.constScanLine(y) + x * bytes,
                                         picture.constScanLine(from.y()) + from.x() * bytes,
                                         size_t(bytes)) != 0;
                }
            QCOMPARE(wrong, 0);
        }
    }

    // Only 90, 180 and 270 are accepted; 0, 360, a negative angle and angles off a right angle all
    // give a 0 handle.
    void rotateRefusesOtherAngles() {
        Held in(make(Kind::True, 4, 3));
        for (int degrees : {0, 45, -90, 360, 91})
            QCOMPARE(RotateDIB(in.dib, degrees), 0);
    }

    // Rects are asked of a 17x9 picture, and expected is their overlap with it. For example,
    // (15,7,10,10) keeps 17 - 15 = 2 columns and 9 - 7 = 2 rows, and (-3,-2,6,4) keeps columns 0
    // to 2 and rows 0 to 1.
    void clip_data() {
        QTest::addColumn<QRect>("asked");
        QTest::addColumn<QRect>("expected"); // empty: the clip gives 0
        QTest::newRow("inside") << QRect(2, 1, 5, 3) << QRect(2, 1, 5, 3);
        QTest::newRow("whole") << QRect(0, 0, 17, 9) << QRect(0, 0, 17, 9);
        QTest::newRow("negative corner") << QRect(-3, -2, 6, 4) << QRect(0, 0, 3, 2);
        QTest::newRow("past right and bottom") << QRect(15, 7, 10, 10) << QRect(15, 7, 2, 2);
        QTest::newRow("larger on all sides") << QRect(-5, -5, 40, 40) << QRect(0, 0, 17, 9);
        QTest::newRow("one pixel") << QRect(16, 8, 1, 1) << QRect(16, 8, 1, 1);
        QTest::newRow("right of picture") << QRect(17, 0, 3, 3) << QRect();
        QTest::newRow("above picture") << QRect(0, -4, 3, 4) << QRect();
        QTest::newRow("zero width") << QRect(1, 1, 0, 3) << QRect();
        QTest::newRow("negative height") << QRect(1, 1, 3, -2) << QRect();
        // Here x plus width goes beyond INT_MAX, yet the expected width is still 17 - 5 = 12.
        QTest::newRow("huge width") << QRect(5, 0, INT_MAX, 2) << QRect(5, 0, 12, 2);
    }
    void clip() {
        QFETCH(QRect, asked);
        QFETCH(QRect, expected);
        for (Kind kind : {Kind::True, Kind::Palette, Kind::Mono}) {
            const QImage picture = make(kind, 17, 9);
            Held in(picture);
            Held out(ClipDIB(in.dib, asked.x(), asked.y(), asked.width(), asked.height()));
            // QRect() and rects of zero or negative size count as empty, so these rows demand a 0
            // handle.
            if (expected.isEmpty()) {
                QCOMPARE(out.dib, 0);
                continue;
            }
            const QImage c = out.image();
            QCOMPARE(c.format(), picture.format());
            QCOMPARE(c.colorTable(), picture.colorTable());
            QCOMPARE(c.size(), expected.size());
            // Each clipped pixel must equal the source pixel offset by the expected rect's corner.
            for (int y = 0; y < c.height(); ++y)
                for (int x = 0; x < c.width(); ++x)
                    QCOMPARE(colourAt(c, x, y),
                             colourAt(picture, expected.x() + x, expected.y() + y));
        }
    }

    // Places for a 7x5 overlay on a 15x8 base: wholly inside, over one corner, past the far edges,
    // wholly outside and at the int extremes.
    void merge_data() {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("inside") << QPoint(3, 2);
        QTest::newRow("origin") << QPoint(0, 0);
        QTest::newRow("negative") << QPoint(-4, -3);
        QTest::newRow("past right and bottom") << QPoint(12, 6);
        QTest::newRow("wholly outside") << QPoint(40, -30);
        QTest::newRow("far negative") << QPoint(INT_MIN, INT_MIN);
        QTest::newRow("far positive") << QPoint(INT_MAX, INT_MAX);
    }
    void merge() {
        QFETCH(QPoint, at);
        for (Kind baseKind : {Kind::True, Kind::Palette, Kind::Mono}) {
            const QImage base = make(baseKind, 15, 8), overlay = make(Kind::Palette, 7, 5);
            Held b(base), o(overlay);
            Held out(MergeDIB(b.dib, o.dib, at.x(), at.y()));
            const QImage m = out.image();
            // Whatever the base's kind, the merged result is true colour of the base's size.
            QCOMPARE(m.format(), QImage::Format_BGR888);
            QCOMPARE(m.size(), base.size());
            for (int y = 0; y < m.height(); ++y)
                for (int x = 0; x < m.width(); ++x) {
                    // 64-bit offsets keep x - INT_MIN from overflowing int. With at (-4,-3), base
                    // pixel (0,0) must show overlay pixel (4,3), and only base columns 0 to 2 and
                    // rows 0 to 1 are covered.
                    const qint64 ox = qint64(x) - at.x(), oy = qint64(y) - at.y();
                    const bool onOverlay =
                        ox >= 0 && oy >= 0 && ox < overlay.width() && oy < overlay.height();
                    QCOMPARE(colourAt(m, x, y), onOverlay ? colourAt(overlay, int(ox), int(oy))
                                                          : colourAt(base, x, y));
                }
        }
    }

    // Expected sizes are the percentage of the source rounded to nearest, halves up, and at least
    // 1. For example, 101 at 26 percent is 26.26, giving 26; 57 is 14.82, giving 15; and 3 at 1
    // percent is 0.03, raised to 1.
    void zoomSize_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("half") << QSize(17, 9) << 50 << 50 << QSize(9, 5); // 8.5 and 4.5 round up
        QTest::newRow("double") << QSize(17, 9) << 200 << 200 << QSize(34, 18);
        QTest::newRow("unequal") << QSize(40, 20) << 10 << 150 << QSize(4, 30);
        QTest::newRow("at least one pixel") << QSize(3, 2) << 1 << 1 << QSize(1, 1);
        QTest::newRow("26 percent") << QSize(101, 57) << 26 << 26 << QSize(26, 15);
        QTest::newRow("unchanged") << QSize(5, 7) << 100 << 100 << QSize(5, 7);
    }
    void zoomSize() {
        QFETCH(QSize, source);
        QFETCH(int, px);
        QFETCH(int, py);
        QFETCH(QSize, expected);
        for (Kind kind : {Kind::True, Kind::Palette, Kind::Mono}) {
            Held in(make(kind, source.width(), source.height()));
            Held out(ZoomDIB(in.dib, px, py));
            QCOMPARE(out.image().size(), expected);
        }
    }

    // A percentage below 1 on either axis gives a 0 handle.
    void zoomRefusesPercentBelowOne() {
        Held in(make(Kind::True, 4, 3));
        QCOMPARE(ZoomDIB(in.dib, 0, 100), 0);
        QCOMPARE(ZoomDIB(in.dib, 100, -5), 0);
    }

    // By the definition's weights, halving pairs each black column with a white one at 0.5 each,
    // giving about 128. The two-pixel step zoomed 400 by 100 percent becomes 8x1, whose middle
    // four pixels interpolate to about 32, 96, 159 and 223.
    void zoomAveragesWhenShrinkingAndInterpolatesWhenEnlarging() {
        // Black and white columns: halving gives grey, not one of the two.
        QImage stripes(8, 4, QImage::Format_BGR888);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        Held in(stripes);
        Held half(ZoomDIB(in.dib, 50, 50));
        // Every row of the stripes is alike, so row 1 stands for all.
        for (int x = 0; x < 4; ++x)
            QVERIFY(qAbs(qGray(half.image().pixel(x, 1)) - 128) <= 2);
        // A black-to-white step doubled: the middle of the result has in-between greys.
        QImage step(2, 1, QImage::Format_BGR888);
        step.setPixel(0, 0, qRgb(0, 0, 0));
        step.setPixel(1, 0, qRgb(255, 255, 255));
        Held s(step);
        Held big(ZoomDIB(s.dib, 400, 100));
        const QImage b = big.image();
        QCOMPARE(b.width(), 8);
        int between = 0;
        for (int x = 0; x < 8; ++x) {
            const int g = qGray(b.pixel(x, 0));
            if (g > 10 && g < 245) ++between;
            // Each pixel must be at least as light as the one to its left.
            if (x > 0) QVERIFY(g >= qGray(b.pixel(x - 1, 0))); // monotonic, no ringing
        }
        QVERIFY(between >= 2);
    }

    // Every pixel uses index 1, (90,80,70); at 150 percent the 6x4 picture becomes 9x6, so (4,3)
    // is inside it.
    void zoomOfPalettePicture() {
        // One colour everywhere: no new colour, the palette stays.
        QImage flat(6, 4, QImage::Format_Indexed8);
        flat.setColorTable({qRgb(1, 2, 3), qRgb(90, 80, 70)});
        flat.fill(1);
        Held f(flat);
        // Scaling a one-colour picture makes no new colour, so the result stays a palette picture
        // with the same table.
        Held fz(ZoomDIB(f.dib, 150, 150));
        QCOMPARE(fz.image().format(), QImage::Format_Indexed8);
        QCOMPARE(fz.image().colorTable(), flat.colorTable());
        QCOMPARE(colourAt(fz.image(), 4, 3), qRgb(90, 80, 70));
        // At 100 % nothing changes.
        const QImage mono = make(Kind::Mono, 9, 5);
        Held m(mono);
        Held same(ZoomDIB(m.dib, 100, 100));
        QVERIFY(samePicture(same.image(), mono));
        // Mixed colours averaged: true colour.
        Held p(make(Kind::Palette, 9, 5));
        // Shrinking mixes different palette colours, so the result must be true colour.
        Held pz(ZoomDIB(p.dib, 50, 50));
        QCOMPARE(pz.image().format(), QImage::Format_BGR888);
    }

    // Both orders of the passes (down first when the height shrinks), palette rows expanded
    // on the way, and many rows of one weight summed at once, all give the definition's
    // pixels, rounded.
    void scalingFollowsDefinition_data() {
        // The nearlyWhite rows squeeze 600 rows or 600 columns into one, so each target pixel sums
        // hundreds of source pixels.
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("true, a photo's view") << make(Kind::True, 601, 403) << QSize(115, 77);
        QTest::newRow("true, 600 rows into 1") << nearlyWhite(40, 600) << QSize(7, 1);
        QTest::newRow("true, 600 columns into 1") << nearlyWhite(600, 40) << QSize(1, 7);
        QTest::newRow("true, enlarged") << make(Kind::True, 13, 9) << QSize(31, 20);
        QTest::newRow("true, narrower and taller") << make(Kind::True, 50, 7) << QSize(11, 16);
        QTest::newRow("true, wider and shorter") << make(Kind::True, 7, 50) << QSize(16, 11);
        QTest::newRow("palette, shrunk") << make(Kind::Palette, 97, 61) << QSize(20, 13);
        QTest::newRow("palette, enlarged") << make(Kind::Palette, 9, 5) << QSize(20, 12);
        QTest::newRow("mono, shrunk") << make(Kind::Mono, 97, 61) << QSize(20, 13);
    }
    void scalingFollowsDefinition() {
        QFETCH(QImage, picture);
        QFETCH(QSize, size);
        const int worst = worstScalingError(picture, size.width(), size.height());
        // A difference of 1 allows for rounding; anything larger means a weight or a sum differs
        // from the definition.
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("a channel off by %1").arg(worst)));
    }

    void scaledPictureMatchesZoom() {
        // The display scales with the zoom's resampler, to an exact size, always in true colour.
        const QImage palette = make(Kind::Palette, 10, 6);
        Held p(palette);
        Held half(ZoomDIB(p.dib, 50, 50));
        // 10x6 at 50 percent is 5x3, so ScaledPicture to 5x3 must match ZoomDIB's pixels. A zero
        // width or a null picture gives a null image.
        const QImage scaled = ScaledPicture(palette, 5, 3);
        QCOMPARE(scaled.format(), QImage::Format_BGR888);
        QVERIFY(samePicture(scaled, half.image()));
        QCOMPARE(ScaledPicture(palette, 7, 1).size(), QSize(7, 1));
        QVERIFY(ScaledPicture(palette, 0, 3).isNull());
        QVERIFY(ScaledPicture(QImage(), 5, 3).isNull());
    }

    void expandAndCopy_data() { addPictureRows(); }
    void expandAndCopy() {
        QFETCH(QImage, picture);
        Held in(picture);
        // Expansion must give true colour of the same size, with each pixel's colour unchanged.
        Held expanded(ExpandToTrueDIB(in.dib));
        const QImage e = expanded.image();
        QCOMPARE(e.format(), QImage::Format_BGR888);
        QCOMPARE(e.size(), picture.size());
        for (int y = 0; y < e.height(); ++y)
            for (int x = 0; x < e.width(); ++x)
                QCOMPARE(colourAt(e, x, y), colourAt(picture, x, y));
        Held copy(CopyDIB(in.dib));
        // The copy must be a new handle whose pixels live in different memory from the source's.
        QVERIFY(copy.dib != in.dib);
        QVERIFY(samePicture(copy.image(), picture));
        QVERIFY(copy.image().constBits() != DIBImage(in.dib).constBits()); // a deep copy
    }
};

// The tests need no GUI application, only Qt's core event loop.
QTEST_GUILESS_MAIN(TestRoutinesGeometry)
#include "tst_routines_geometry.moc"
