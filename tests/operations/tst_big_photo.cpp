// A real 6000 x 4000 photo opened through the window and put through every operation of the
// menus, as a user would choose them. The process must not grow while it works: images that no
// field names any more are released.
#include "../support/menu_driver.h"

#include "../support/window_fixture.h"

#include "imaging/dib.h"
#include "shell/controls.h"

#include <QElapsedTimer>

using fixture::Window;

namespace {

// Resident size of this process (VmRSS), in bytes.
qint64 residentBytes() {
    // Where /proc/self/status cannot be opened both readings of the test are 0, so the check at
    // the end compares 0 with 0 plus the slack.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    // A line reads like "VmRSS:   123456 kB": mid(6) leaves the spaces, number and unit; after
    // trim and split the first part is 123456, and times 1024 gives 126418944 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    // No VmRSS line gives 0 as well.
    return 0;
}

// A photo-like picture: smooth light over the frame, coloured shapes and grain.
QImage photo(int width, int height) {
    // Three bytes per pixel written straight into each scan line, in red, green, blue order.
    QImage image(width, height, QImage::Format_RGB888);
    // A fixed seed, so each run draws the same picture.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // A linear congruential step; the arithmetic wraps at 2^32 in the unsigned type.
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain runs from -8 to 7.
            const int grain = int(seed >> 28) - 8;
            const int r = (x * 255) / width + grain;
            const int g = (y * 255) / height + grain;
            // Blue alternates between 60 and 180 over tiles 300 wide and 200 high: x = 350, y = 50
            // gives (1 + 0) % 2 = 1, so 180.
            const int b = (((x / 300) + (y / 200)) % 2) * 120 + 60 + grain;
            // qBound keeps the grain from wrapping a byte: red 2 with grain -8 is -6 and is stored
            // as 0.
            line[3 * x] = uchar(qBound(0, r, 255));
            line[3 * x + 1] = uchar(qBound(0, g, 255));
            line[3 * x + 2] = uchar(qBound(0, b, 255));
        }
    }
    return image;
}

} // namespace

class TestBigPhoto : public QObject {
    Q_OBJECT
private slots:
    void everyOperationOnABigPhoto();
};

void TestBigPhoto::everyOperationOnABigPhoto() {
    QElapsedTimer clock;
    clock.start();
    Window w(fixture::screen(1920, 1080));
    const QString path = w.appDir.filePath(QStringLiteral("photo.bmp"));
    {
        // Written by the image library, as any BMP photo on disk.
        const imaging::DibHandle dib = imaging::DIBFromImage(photo(6000, 4000));
        // The file is written before the window opens it, and the test's handle is freed at once,
        // so the test does not hold its own copy while the steps run.
        QVERIFY(imaging::WriteDIBToFile(dib, path, imaging::FormatBmp) != 0);
        imaging::DIBFree(dib);
    }
    driver::openThroughMenu(*w, path);
    QVERIFY(!w->Image1->isHidden());
    // The status line gives the height first: 6000 wide by 4000 high reads " 4000 x 6000".
    QVERIFY(w->Text1->text().contains(QStringLiteral(" 4000 x 6000")));
    QVERIFY(w->Image1->stretch());

    // Checked after every step and drag: the status line still names the opened file and the
    // picture is shown; the step's name is the message on failure.
    const auto expectShown = [&](const char* step) {
        QVERIFY2(w->Text1->text().startsWith(path), step);
        QVERIFY2(!w->Image1->isHidden(), step);
    };
    // The baseline is taken after the third step, once the early steps have built what each step
    // keeps, so only growth after that counts.
    qint64 afterThree = 0;
    int steps = 0;
    const auto step = [&](QAction* item, const char* name) {
        driver::choose(item);
        expectShown(name);
        if (++steps == 3) afterThree = residentBytes();
    };

    // Cadix turns 6000 x 4000 into 4000 x 6000. The six turns that follow bring it back to 6000 x
    // 4000, which rechan and Zoom below start from.
    step(w->menus.Cadix, "Cadix");
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(4000, 6000));
    step(w->menus.G90, "G90");
    step(w->menus.C420, "C420");
    step(w->menus.De70, "De70");
    step(w->menus.G180, "G180");
    step(w->menus.G270, "G270");
    step(w->menus.Vertical, "Vertical");
    step(w->menus.Horizon, "Horizon");
    step(w->menus.Adoucir, "Adoucir");
    step(w->menus.negatif, "negatif");
    step(w->menus.Echgris, "Echgris");
    step(w->menus.Vraicoul, "Vraicoul");
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("24 bits"));

    step(w->menus.Brillance, "Brillance");
    driver::drag(fixture::operations(*w).panels.Slider1, {120, 140});
    expectShown("Slider1");
    step(w->menus.Deux, "Deux");
    step(w->menus.Seize, "Seize");
    step(w->menus.Deucen, "Deucen");
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 255"));
    step(w->menus.Autres, "Autres");
    driver::drag(fixture::operations(*w).panels.Slider2, {64});
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 64"));
    step(w->menus.huitbit, "huitbit");
    step(w->menus.Gardervco, "Gardervco");
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("d'origine"));

    step(w->menus.rechan, "rechan");
    driver::drag(fixture::operations(*w).panels.Slider3, {90, 50});
    // Each slider position works from the picture from before the panel: 90 then 50 gives 50 % of
    // 6000 x 4000, not 45 %.
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(3000, 2000));
    step(w->menus.defaire, "defaire");
    step(w->menus.Zoom, "Zoom");
    driver::drag(fixture::operations(*w).panels.Slider7, {110});
    // 110 % of the restored 6000 x 4000 is 6600 x 4400.
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(6600, 4400));
    step(w->menus.defaire, "defaire");
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(6000, 4000));

    step(w->menus.Demiton, "Demiton");
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("HT"));
    step(w->menus.Cadix, "Cadix on halftone");
    step(w->menus.defaire, "defaire");

    // The slack is 24 MB, 25165824 bytes; one extra 24-bit copy of the photo, 6000 x 4000 x 3 =
    // 72000000 bytes, is well past it.
    const qint64 atEnd = residentBytes();
    qInfo("%d steps in %.1f s; resident %.0f MB after 3 steps, %.0f MB at the end", steps,
          double(clock.elapsed()) / 1000, double(afterThree) / 1e6, double(atEnd) / 1e6);
    // Every step leaves the current picture and the undo snapshot, nothing more; allow for the
    // allocator's slack.
    QVERIFY2(atEnd <= afterThree + 24 * 1024 * 1024, "the process grew while it worked");
}

QTEST_MAIN(TestBigPhoto)
#include "tst_big_photo.moc"
