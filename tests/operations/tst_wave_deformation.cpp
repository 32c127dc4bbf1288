// The wave deformation's pixel work: the renderer held against the block copies it stands for,
// the shifts of the rows against the wave's own formula, every line of every band written, the
// frame that keeps every pixel, and the preview as the full-size result scaled.
#include "wave_reference.h"

#include "../support/window_fixture.h"

#include "operations/wave_deformation.h"

#include <QSet>
#include <QtTest>

#include <cmath>

using operations::DeformedPicture;
using operations::DeformedPreview;
using operations::LinePiece;
using operations::WavePlan;
using operations::WaveSettings;

namespace {

WaveSettings settings(double V, double Wn, double Av, double Ah, bool rowSine, bool columnCosine) {
    WaveSettings s;
    s.rowWaves = V;
    s.columnWaves = Wn;
    s.rowAmplitude = Av;
    s.columnAmplitude = Ah;
    s.rowSine = rowSine;
    s.columnCosine = columnCosine;
    return s;
}

QImage render(const QImage& picture, const WaveSettings& s) {
    return fixture::same(DeformedPicture(picture, WavePlan(picture.width(), picture.height(), s)));
}

// A picture whose every pixel has a colour of its own (up to 4096 x 4096).
QImage unique(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uchar* p = image.scanLine(y) + 3 * x;
            p[0] = uchar(x & 0xFF);
            p[1] = uchar(y & 0xFF);
            p[2] = uchar(0x80 | ((x >> 8) << 4) | (y >> 8));
        }
    return image;
}

// A palette picture of 256 colours whose indices run across rows and columns at different
// paces, so that a pixel taken from a neighbouring row or column shows.
QImage paletteOf(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.append(qRgb(i, (i * 37) & 0xFF, 255 - i));
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(x * 7 + y * 13);
    return image;
}

// The shift the row pass gives a row of a picture, read back from the plan.
int rowShift(const WavePlan& plan, int y) {
    const WavePlan::Pieces pieces = plan.row(y);
    for (const LinePiece* p = pieces.begin; p != pieces.end; ++p)
        if (p->kind == LinePiece::Shifted) return p->shift;
    return 9999; // shifted out whole
}

} // namespace

class TestWaveDeformation : public QObject {
    Q_OBJECT
private slots:
    void sameAsBlockCopies_data();
    void sameAsBlockCopies();
    void noStrengthKeepsPicture_data();
    void noStrengthKeepsPicture();
    void rowShiftsFollowTheWave_data();
    void rowShiftsFollowTheWave();
    void everyLineOfEveryBandIsWritten();
    void frameKeepsEveryPixel_data();
    void frameKeepsEveryPixel();
    void previewIsTheResultScaled_data();
    void previewIsTheResultScaled();
    void renderingAgainKeepsItsMemory();
    void paletteAndWrongSizes();
};

void TestWaveDeformation::sameAsBlockCopies_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("V");
    QTest::addColumn<double>("Wn");
    QTest::addColumn<double>("Av");
    QTest::addColumn<double>("Ah");
    QTest::addColumn<bool>("rowSine");
    QTest::addColumn<bool>("columnCosine");
    QTest::addColumn<bool>("palette");
    QTest::newRow("one sine period down")
        << 64 << 150 << 1.0 << 1.0 << -30.0 << 0.0 << true << false << false;
    QTest::newRow("twenty sine periods down")
        << 64 << 150 << 20.0 << 1.0 << 25.0 << 0.0 << true << false << false;
    QTest::newRow("rows cosine, full amplitude")
        << 80 << 60 << 1.0 << 1.0 << 50.0 << 0.0 << false << false << false;
    QTest::newRow("150 rows in 4 waves")
        << 90 << 150 << 4.0 << 1.0 << -50.0 << 0.0 << false << false << false;
    QTest::newRow("columns cosine")
        << 97 << 61 << 1.0 << 3.0 << 0.0 << 40.0 << false << true << false;
    QTest::newRow("columns sine, 7 waves")
        << 101 << 40 << 1.0 << 7.0 << 0.0 << -35.0 << false << false << false;
    QTest::newRow("both passes") << 101 << 77 << 7.0 << 5.0 << -50.0 << 50.0 << true << true
                                 << false;
    QTest::newRow("both passes, odd bands")
        << 123 << 99 << 13.0 << 11.0 << 17.0 << -23.0 << false << false << false;
    QTest::newRow("more waves than lines")
        << 30 << 8 << 20.0 << 20.0 << 30.0 << -20.0 << true << false << false;
    QTest::newRow("shifts wider than the picture")
        << 20 << 12 << 3.0 << 2.0 << 50.0 << -50.0 << false << true << false;
    QTest::newRow("one pixel") << 1 << 1 << 5.0 << 5.0 << 50.0 << 50.0 << false << true << false;
    QTest::newRow("half-pixel amplitude: a line keeps the band before's shift")
        << 20 << 97 << 1.0 << 3.0 << 0.0 << -49.5 << false << true << false;
    // Pictures several hundred pixels wide and tall, at many waves, where neighbouring columns
    // seldom shift alike; in true colour and with a palette.
    const struct {
        int width, height;
        double V, Wn, Av, Ah;
        bool rowSine, columnCosine;
    } wide[] = {
        {601, 203, 20, 20, 50, -50, false, false}, {601, 203, 20, 20, -50, 50, true, true},
        {1031, 151, 19, 17, -37, 44, true, false}, {517, 409, 5, 20, 50, 50, false, true},
        {389, 1301, 20, 5, -50, -50, true, false}, {777, 263, 12, 16, 23, -31, false, false},
        {513, 97, 20, 20, 50, 3, false, true},     {259, 333, 3, 2, -30, 30, false, false}};
    for (const auto& c : wide)
        for (bool palette : {false, true})
            QTest::addRow("%d x %d, %g x %g waves, %g / %g%s", c.width, c.height, c.V, c.Wn, c.Av,
                          c.Ah, palette ? ", palette" : "")
                << c.width << c.height << c.V << c.Wn << c.Av << c.Ah << c.rowSine << c.columnCosine
                << palette;
}

void TestWaveDeformation::sameAsBlockCopies() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, V);
    QFETCH(double, Wn);
    QFETCH(double, Av);
    QFETCH(double, Ah);
    QFETCH(bool, rowSine);
    QFETCH(bool, columnCosine);
    QFETCH(bool, palette);
    const QImage picture = palette ? paletteOf(width, height) : unique(width, height);
    QCOMPARE(render(picture, settings(V, Wn, Av, Ah, rowSine, columnCosine)),
             wave_reference::deform(fixture::same(picture), V, Wn, Av, Ah, rowSine, columnCosine));
}

void TestWaveDeformation::noStrengthKeepsPicture_data() {
    QTest::addColumn<double>("V");
    QTest::addColumn<double>("Wn");
    QTest::addColumn<bool>("rowSine");
    QTest::addColumn<bool>("columnCosine");
    for (double V : {1.0, 4.0, 20.0})
        for (double Wn : {1.0, 7.0, 20.0})
            for (bool rowSine : {false, true})
                for (bool columnCosine : {false, true})
                    QTest::addRow("V %g, W %g, rows %s, columns %s", V, Wn,
                                  rowSine ? "sine" : "cosine", columnCosine ? "cosine" : "sine")
                        << V << Wn << rowSine << columnCosine;
}

void TestWaveDeformation::noStrengthKeepsPicture() {
    QFETCH(double, V);
    QFETCH(double, Wn);
    QFETCH(bool, rowSine);
    QFETCH(bool, columnCosine);
    const QImage picture = fixture::pattern(77, 53, 4);
    QCOMPARE(render(picture, settings(V, Wn, 0, 0, rowSine, columnCosine)), picture);
}

void TestWaveDeformation::rowShiftsFollowTheWave_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("V");
    QTest::addColumn<bool>("sine");
    QTest::newRow("V 1, sine") << 150 << 1.0 << true;
    QTest::newRow("V 1, cosine") << 150 << 1.0 << false;
    QTest::newRow("V 20, sine") << 200 << 20.0 << true;
    QTest::newRow("V 20, cosine") << 200 << 20.0 << false;
}

// Bands of exactly H / V rows: row j of a band (j >= 1) has the phase of row j - 1, i.e.
// (j - 1) / H of V turns, the quotient in single precision; a band's first row has the phase of
// the band before's last index, H / V, which is close to a whole turn (0 for the first band).
void TestWaveDeformation::rowShiftsFollowTheWave() {
    QFETCH(int, height);
    QFETCH(double, V);
    QFETCH(bool, sine);
    const double Av = -30; // VEnergy 80
    const WavePlan plan(300, height, settings(V, 1, Av, 0, sine, false));
    const int perBand = int(height / V);
    for (int y = 0; y < height; ++y) {
        const int j = y % perBand;
        double phase = 0;
        if (j > 0)
            phase = double(float(j - 1) / float(height)) * (2 * 3.14159 * V);
        else if (y > 0)
            phase = double(float(perBand) / float(height)) * (2 * 3.14159 * V);
        const double f = sine ? std::sin(phase) : std::cos(phase);
        QCOMPARE(rowShift(plan, y), int(std::nearbyint(f * Av)));
    }
    // The top row: a sine starts at 0, a cosine at the full amplitude.
    QCOMPARE(rowShift(plan, 0), sine ? 0 : -30);
}

// A band that starts on a half (150 rows in 4 waves start at 37.5 and 112.5) still writes every
// one of its rows: no row keeps the picture's unshifted pixels while its neighbours move.
void TestWaveDeformation::everyLineOfEveryBandIsWritten() {
    for (int lines = 1; lines <= 70; ++lines)
        for (int V = 1; V <= 20; ++V) {
            const WavePlan plan(3, lines, settings(V, 1, 1, 0, true, false));
            for (int y = 0; y < lines; ++y) {
                const WavePlan::Pieces pieces = plan.row(y);
                for (const LinePiece* p = pieces.begin; p != pieces.end; ++p)
                    QVERIFY2(
                        p->kind != LinePiece::Picture,
                        qPrintable(
                            QStringLiteral("%1 rows, %2 waves, row %3").arg(lines).arg(V).arg(y)));
            }
        }
    // The rows of the half-started bands carry the wave, as the rows of the first band do.
    const QImage picture = unique(90, 150);
    const QImage result = render(picture, settings(4, 1, -50, 0, false, false));
    for (int y : {38, 39, 40, 41, 113, 114, 115})
        QVERIFY2(std::memcmp(result.constScanLine(y), picture.constScanLine(y), 3 * 90) != 0,
                 qPrintable(QString::number(y)));
}

void TestWaveDeformation::frameKeepsEveryPixel_data() {
    QTest::addColumn<double>("Av");
    QTest::addColumn<double>("Ah");
    QTest::addColumn<double>("waves");
    for (double Av : {-50.0, 0.0, 50.0})
        for (double Ah : {-50.0, 50.0})
            for (double waves : {1.0, 6.0, 20.0})
                QTest::addRow("Av %g, Ah %g, %g waves", Av, Ah, waves) << Av << Ah << waves;
}

// Inside a 60-pixel black frame no shift (50 at most) pushes a pixel out: every pixel of the
// picture is somewhere in the result, once.
void TestWaveDeformation::frameKeepsEveryPixel() {
    QFETCH(double, Av);
    QFETCH(double, Ah);
    QFETCH(double, waves);
    const QImage picture = unique(40, 30);
    QImage framed(160, 150, QImage::Format_RGB888);
    framed.fill(Qt::black);
    for (int y = 0; y < 30; ++y)
        std::memcpy(framed.scanLine(y + 60) + 3 * 60, picture.constScanLine(y), 3 * 40);
    for (bool sine : {false, true}) {
        const QImage result = render(framed, settings(waves, waves, Av, Ah, sine, sine));
        QHash<QRgb, int> seen;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                if (result.pixel(x, y) != qRgb(0, 0, 0)) ++seen[result.pixel(x, y)];
        QCOMPARE(seen.size(), 40 * 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(seen.value(picture.pixel(x, y)), 1);
    }
}

void TestWaveDeformation::previewIsTheResultScaled_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("factor");
    QTest::newRow("same size") << QSize(96, 72) << 1;
    QTest::newRow("half") << QSize(640, 480) << 2;
    QTest::newRow("quarter") << QSize(320, 240) << 4;
}

// At the picture's size the preview is the result itself; at a whole fraction of it, each
// preview pixel is the mean of the block of the result it stands for.
void TestWaveDeformation::previewIsTheResultScaled() {
    QFETCH(QSize, picture);
    QFETCH(int, factor);
    const QImage source = fixture::pattern(picture.width(), picture.height(), 7);
    const WavePlan plan(source.width(), source.height(), settings(3, 4, -22, 37, true, false));
    const QImage full = fixture::same(DeformedPicture(source, plan));
    const QSize shown = picture / factor;
    const QImage preview = fixture::same(DeformedPreview(source, plan, shown));
    QCOMPARE(preview.size(), shown);
    QImage expected(shown, QImage::Format_RGB888);
    const int n = factor * factor;
    for (int py = 0; py < shown.height(); ++py)
        for (int px = 0; px < shown.width(); ++px)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int ky = 0; ky < factor; ++ky)
                    for (int kx = 0; kx < factor; ++kx)
                        sum += full.constScanLine(py * factor + ky)[3 * (px * factor + kx) + c];
                expected.scanLine(py)[3 * px + c] = uchar((sum + n / 2) / n);
            }
    QCOMPARE(preview, expected);
}

// A window renders again and again into the same Dest and Buffer: each rendering is the one its
// own settings make, whatever the one before left there, in the same memory.
void TestWaveDeformation::renderingAgainKeepsItsMemory() {
    const QImage picture = unique(331, 277);
    QImage dest;
    imaging::RowRing rows;
    const struct {
        double V, Wn, Av, Ah;
    } turns[] = {{20, 20, -50, -50}, {3, 2, -30, 30}, {20, 20, 50, 50}, {1, 7, 0, -12}};
    const uchar* destMemory = nullptr;
    const uchar* rowsMemory = nullptr;
    for (const auto& t : turns) {
        const WaveSettings s = settings(t.V, t.Wn, t.Av, t.Ah, false, true);
        QVERIFY(operations::DeformInto(picture, WavePlan(picture.width(), picture.height(), s),
                                       dest, rows));
        QCOMPARE(fixture::same(dest),
                 wave_reference::deform(picture, t.V, t.Wn, t.Av, t.Ah, false, true));
        if (destMemory != nullptr) {
            QCOMPARE(dest.constBits(), destMemory);
            QCOMPARE(rows.row(0), rowsMemory);
        }
        destMemory = dest.constBits();
        rowsMemory = rows.row(0);
    }
}

void TestWaveDeformation::paletteAndWrongSizes() {
    // A palette picture is deformed in true colour, as its colours stand.
    QImage palette = fixture::pattern(50, 40, 2).convertToFormat(QImage::Format_Indexed8);
    const WaveSettings s = settings(2, 3, 20, -20, false, false);
    QCOMPARE(render(palette, s), render(fixture::same(palette), s));
    // A plan made for another size, or nothing to render, gives nothing.
    const WavePlan plan(10, 10, s);
    QVERIFY(DeformedPicture(fixture::pattern(11, 10), plan).isNull());
    QVERIFY(DeformedPicture(QImage(), plan).isNull());
    QVERIFY(DeformedPreview(fixture::pattern(10, 10), plan, QSize()).isNull());
    QVERIFY(DeformedPicture(QImage(), WavePlan(0, 0, s)).isNull());
}

QTEST_GUILESS_MAIN(TestWaveDeformation)
#include "tst_wave_deformation.moc"
