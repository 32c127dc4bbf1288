// The palette file and the chart bitmap that "Créer Palette" writes into the temporary folder,
// the hidden Image1 and the clipboard; and what a failed write leaves behind.
#include "quelbrin_fixture.h"

#include "shadechart/chart_bitmap.h"
#include "shadechart/palette_file.h"

#include "platform/temp_folder.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace quelbrin_test;

namespace {

// A file that cannot be opened reads as empty, so the isEmpty checks below also catch a missing
// file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Entries are sorted by name, hidden ones included, so lists can be compared directly with sorted
// expectations.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// Points the programs' temporary folder elsewhere for one test.
class TempFolderOverride {
public:
    // The previous value is kept and put back by the destructor, so only one test sees the
    // override.
    explicit TempFolderOverride(const QString& folder) : old(qgetenv("LUMBRADO_TEMP")) {
        qputenv("LUMBRADO_TEMP", folder.toLocal8Bit());
    }
    ~TempFolderOverride() { qputenv("LUMBRADO_TEMP", old); }

private:
    QByteArray old;
};

const QColor sentinel(1, 2, 3);

// Lets this process write files of at most `bytes` bytes, as a disk that fills up would: a write
// past the limit fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // Only the soft limit changes; the hard limit stays as it was, which lets the destructor raise
    // the soft limit back. ok records whether the new limit took effect.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    bool ok = false;

private:
    rlimit old{};
    void (*previous)(int) = nullptr;
};

// Puts a known picture on the clipboard, so a test can see that nothing replaced it.
void putSentinelOnClipboard() {
    // A 3 x 3 picture of an unusual colour: a 50-wide chart or any other image fails the size
    // check in clipboardHoldsSentinel.
    QImage mark(3, 3, QImage::Format_RGB32);
    mark.fill(sentinel);
    QGuiApplication::clipboard()->setImage(mark);
}

bool clipboardHoldsSentinel() {
    const QImage held = QGuiApplication::clipboard()->image();
    return held.size() == QSize(3, 3) && held.pixelColor(1, 1) == sentinel;
}

} // namespace

class PaletteAndChart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void paletteFileByteForByte_data();
    void paletteFileByteForByte();
    void paletteEdgeValues();
    void chartBitmap_data();
    void chartBitmap();
    void failedWriteLeavesNoHalfFile_data();
    void failedWriteLeavesNoHalfFile();
    void uncreatableFolderWritesNothing();
    void readOnlyFolderKeepsTheOldFiles();
    void fullDiskKeepsTheOldFiles_data();
    void fullDiskKeepsTheOldFiles();
};

// QtTest runs init before every test function, so each test starts without the files an earlier
// press left.
void PaletteAndChart::init() {
    QVERIFY(platform::ensureTempFolder());
    QFile::remove(shadechart::PalettePath());
    QFile::remove(shadechart::ChartPath());
}

// Black to white gives a step of exactly 1, black to (1,1,1) a step below 1/255 of a unit per
// entry, and equal colours a step of 0.
void PaletteAndChart::paletteFileByteForByte_data() {
    QTest::addColumn<Rgb>("left");
    QTest::addColumn<Rgb>("right");
    QTest::newRow("default black to white") << Rgb{0, 0, 0} << Rgb{255, 255, 255};
    QTest::newRow("black to (1,1,1)") << Rgb{0, 0, 0} << Rgb{1, 1, 1};
    QTest::newRow("(85,85,85) to black") << Rgb{85, 85, 85} << Rgb{0, 0, 0};
    QTest::newRow("equal colours") << Rgb{17, 130, 244} << Rgb{17, 130, 244};
    QTest::newRow("each component its own way") << Rgb{255, 3, 100} << Rgb{0, 250, 101};
}

void PaletteAndChart::paletteFileByteForByte() {
    QFETCH(Rgb, left);
    QFETCH(Rgb, right);
    Window w;
    w.setColours(left, right);
    w.form->Command(1)->click();
    const QByteArray file = readAll(shadechart::PalettePath());
    QCOMPARE(file, referencePaletteFile(left, right));
    // Three header lines plus 256 entries make 259 line ends; the same count of '\n' shows that no
    // bare LF is present.
    QCOMPARE(file.count("\r\n"), 259);
    QCOMPARE(file.count('\n'), 259);
    QVERIFY(file.endsWith("\r\n"));
    // The palette steps replace the swatch steps.
    QCOMPARE(w.values.stepRed, float(double(right[0] - left[0]) / 255));
    QCOMPARE(w.values.stepBlue, float(double(right[2] - left[2]) / 255));
}

void PaletteAndChart::paletteEdgeValues() {
    Window w;
    w.form->Command(1)->click();
    QList<QByteArray> lines = readAll(shadechart::PalettePath()).split('\n');
    QCOMPARE(lines.size(), 260); // the last CR LF leaves an empty remainder
    QCOMPARE(lines[0], QByteArray("JASC-PAL\r"));
    QCOMPARE(lines[1], QByteArray("0100\r"));
    QCOMPARE(lines[2], QByteArray("256\r"));
    // With the sliders untouched, entry k is k k k.
    for (int k = 0; k < 256; ++k)
        QCOMPARE(lines[3 + k], QByteArray::number(k) + ' ' + QByteArray::number(k) + ' ' +
                                   QByteArray::number(k) + '\r');

    // The step is 1/255, about 0.0039, so even entry 254 comes to 0.996 and floors to 0; only
    // entry 255 is taken straight from the right slider.
    w.setColours({0, 0, 0}, {1, 1, 1});
    w.form->Command(1)->click();
    lines = readAll(shadechart::PalettePath()).split('\n');
    for (int k = 0; k < 255; ++k)
        QCOMPARE(lines[3 + k], QByteArray("0 0 0\r"));
    QCOMPARE(lines[3 + 255], QByteArray("1 1 1\r"));

    // The float step -0.33333334 puts 85 + 3 * step just below 84.
    w.setColours({85, 85, 85}, {0, 0, 0});
    w.form->Command(1)->click();
    lines = readAll(shadechart::PalettePath()).split('\n');
    // Entry 1 is 84.67, floored to 84, and entry 2 is 84.33, also 84. Entries 3 to 5 lie just
    // below 84 and give 83, and entry 6 falls just below 83 and gives 82.
    const int first[] = {85, 84, 84, 83, 83, 83, 82, 82, 82, 81};
    for (int k = 0; k < 10; ++k)
        QCOMPARE(lines[3 + k], QByteArray::number(first[k]) + ' ' + QByteArray::number(first[k]) +
                                   ' ' + QByteArray::number(first[k]) + '\r');
    QCOMPARE(shadechart::PaletteEntry(85, w.values.stepRed, 3), 83);
}

void PaletteAndChart::chartBitmap_data() {
    QTest::addColumn<Rgb>("left");
    QTest::addColumn<Rgb>("right");
    QTest::addColumn<int>("heightFactor");
    QTest::newRow("design size, black to white") << Rgb{0, 0, 0} << Rgb{255, 255, 255} << 1;
    QTest::newRow("design size, colours") << Rgb{250, 10, 128} << Rgb{5, 240, 129} << 1;
    QTest::newRow("twice as tall") << Rgb{250, 10, 128} << Rgb{5, 240, 129} << 2;
}

void PaletteAndChart::chartBitmap() {
    QFETCH(Rgb, left);
    QFETCH(Rgb, right);
    QFETCH(int, heightFactor);
    Window w;
    // Resizing before the click makes the chart follow the window's height: the band grows from 15
    // to 30 pixels when the height doubles.
    w.form->resize(w.form->width(), w.form->height() * heightFactor);
    w.setColours(left, right);
    putSentinelOnClipboard();
    w.form->Command(1)->click();

    QCOMPARE(w.values.chartBandHeight, 15 * heightFactor);
    const QImage chart(shadechart::ChartPath(), "BMP");
    QCOMPARE(chart.size(), QSize(50, 259 * heightFactor));
    const std::vector<Rgb> entries = referencePalette(left, right);
    for (int y = 0; y < chart.height(); ++y) {
        // Each entry fills heightFactor rows. With factor 2, rows 0 and 1 show entry 0, and rows
        // 512 to 517 lie past the 256 entries and show the window's background colour.
        const int k = y / heightFactor;
        const QColor expected =
            k < 256 ? toColour(entries[k]) : w.form->palette().color(QPalette::Window);
        QCOMPARE(chart.pixelColor(0, y), expected);
        QCOMPARE(chart.pixelColor(49, y), expected);
    }
    // The same picture in Image1 and on the clipboard.
    QCOMPARE(w.form->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             chart.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             chart.convertToFormat(QImage::Format_RGB32));
    QVERIFY(w.form->Image1->isHidden());
    // Nothing else is left in the folder.
    QCOMPARE(filesIn(platform::tempFolder()).filter(QRegularExpression("palette|nuances")),
             QStringList({"nuances.bmp", "palette.pal"}));
}

// Blocking the palette stops the whole press, while blocking the chart still leaves a palette
// behind.
void PaletteAndChart::failedWriteLeavesNoHalfFile_data() {
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<bool>("paletteWritten");
    // A folder standing where a file is to go: neither root nor anyone can replace it.
    QTest::newRow("palette cannot be written") << "palette.pal" << false;
    QTest::newRow("chart cannot be written") << "nuances.bmp" << true;
}

void PaletteAndChart::failedWriteLeavesNoHalfFile() {
    QFETCH(QString, blocked);
    QFETCH(bool, paletteWritten);
    QTemporaryDir scratch;
    // Declared after scratch, so the variable is restored before the scratch folder is removed.
    TempFolderOverride folder(scratch.path() + "/temp");
    QVERIFY(platform::ensureTempFolder());
    QVERIFY(QDir().mkdir(platform::tempFile(blocked)));

    Window w;
    w.setColours({9, 8, 7}, {200, 100, 0});
    putSentinelOnClipboard();
    w.form->Command(1)->click();

    QVERIFY2(clipboardHoldsSentinel(), "nothing is put on the clipboard");
    QVERIFY(w.form->Image1->pixmap().isNull());
    // The swatches are made all the same.
    QCOMPARE(w.swatchColour(36), QColor(200, 100, 0));
    QStringList expected = {blocked};
    if (paletteWritten) expected << "palette.pal";
    expected.sort();
    QStringList left = filesIn(platform::tempFolder());
    // ilerr.out is dropped before comparing, so whether it exists does not decide the test.
    left.removeAll("ilerr.out");
    QCOMPARE(left, expected);
    if (paletteWritten)
        QCOMPARE(readAll(shadechart::PalettePath()),
                 referencePaletteFile({9, 8, 7}, {200, 100, 0}));
    else
        QVERIFY2(!QFile::exists(shadechart::ChartPath()),
                 "no chart is made from a palette that was not written");
}

void PaletteAndChart::uncreatableFolderWritesNothing() {
    // The temporary folder cannot be made: a file stands where a parent folder should be.
    QTemporaryDir scratch;
    QFile plain(scratch.path() + "/file");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The path runs through a plain file, so the temporary folder cannot be created.
    TempFolderOverride folder(scratch.path() + "/file/temp");
    Window w;
    putSentinelOnClipboard();
    w.form->Command(1)->click();
    QVERIFY(clipboardHoldsSentinel());
    QVERIFY(!QFile::exists(shadechart::PalettePath()));
    QVERIFY(!QFile::exists(shadechart::ChartPath()));
    QCOMPARE(w.swatchColour(2), QColor(7, 7, 7));
}

void PaletteAndChart::readOnlyFolderKeepsTheOldFiles() {
    // A read-only folder holding the files of an earlier press: they stay whole.
    if (::geteuid() == 0) QSKIP("root writes into read-only folders");
    QTemporaryDir scratch;
    TempFolderOverride folder(scratch.path() + "/readonly");
    QVERIFY(platform::ensureTempFolder());
    Window w;
    w.form->Command(1)->click();
    const QByteArray palette = readAll(shadechart::PalettePath());
    const QByteArray chart = readAll(shadechart::ChartPath());
    QVERIFY(!chart.isEmpty());
    // With read and search rights only, files can be read but not created, replaced or removed.
    // The rights come back before the checks so the scratch folder can still be deleted if a check
    // fails.
    QVERIFY(QFile::setPermissions(platform::tempFolder(), QFile::ReadOwner | QFile::ExeOwner));
    w.setColours({100, 100, 100}, {0, 0, 0});
    putSentinelOnClipboard();
    w.form->Command(1)->click();
    QFile::setPermissions(platform::tempFolder(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(clipboardHoldsSentinel());
    QCOMPARE(readAll(shadechart::PalettePath()), palette);
    QCOMPARE(readAll(shadechart::ChartPath()), chart);
}

void PaletteAndChart::fullDiskKeepsTheOldFiles_data() {
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("paletteFits");
    // The palette takes about 2.6 KB, the window surface saved before the cut about 340 KB.
    QTest::newRow("full before the palette ends") << 1000 << false;
    QTest::newRow("full before the chart ends") << 20000 << true;
}

void PaletteAndChart::fullDiskKeepsTheOldFiles() {
    QFETCH(int, room);
    QFETCH(bool, paletteFits);
    Window w;
    w.form->Command(1)->click();
    const QByteArray oldPalette = readAll(shadechart::PalettePath());
    const QByteArray oldChart = readAll(shadechart::ChartPath());
    QVERIFY(!oldChart.isEmpty());

    const Rgb left{40, 50, 60}, right{250, 20, 90};
    w.setColours(left, right);
    putSentinelOnClipboard();
    {
        FileSizeLimit full{rlim_t(room)};
        QVERIFY(full.ok);
        w.form->Command(1)->click();
    }
    QVERIFY2(clipboardHoldsSentinel(), "nothing is put on the clipboard");
    // The palette is either wholly new or wholly the old one, never cut short.
    QCOMPARE(readAll(shadechart::PalettePath()),
             paletteFits ? referencePaletteFile(left, right) : oldPalette);
    QCOMPARE(readAll(shadechart::ChartPath()), oldChart);
    QStringList leftOver = filesIn(platform::tempFolder());
    leftOver.removeAll("ilerr.out");
    // Exactly the two files remain, with nothing half-written left beside them.
    QCOMPARE(leftOver, QStringList({"nuances.bmp", "palette.pal"}));
}

QTEST_MAIN(PaletteAndChart)
#include "tst_palette_and_chart.moc"
