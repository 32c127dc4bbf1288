// The status text, the fitting rule and RefreshDisplay on real working files.
#include "../support/document_window.h"

#include "shell/controls.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"

#include "platform/twips_placement.h"

#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

using shell::FitInput;
using shell::FitResult;

class TestDisplay : public QObject {
    Q_OBJECT
private slots:
    void statusText_data();
    void statusText();
    void fitting_data();
    void fitting();
    void refreshShowsWorkingFile();
    void refreshFitsBigPicture();
    void viewHasPictureSize_data();
    void viewHasPictureSize();
    void refreshFailsSilently();
    void bigFileStillDisplays();
    void tickFollowsChangedFile();
    void statusOperations();
};

void TestDisplay::statusText_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<float>("tppX");
    QTest::addColumn<float>("tppY");
    QTest::addColumn<qint64>("sizeK");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CHAT.JPG, 480 x 640 photo")
        << "C:\\IMAGES\\CHAT.JPG" << 7200 << 9600 << 15.f << 15.f << qint64(921654 / 1000)
        << "d'origine"
        << QStringLiteral(
               "C:\\IMAGES\\CHAT.JPG        480 x 640          921 K       C: d'origine");
    QTest::newRow("8-bit label brings its blank")
        << "a.bmp" << 150 << 300 << 15.f << 15.f << qint64(0) << " 256"
        << QStringLiteral("a.bmp        10 x 20          0 K       C:  256");
    QTest::newRow("108 dpi: 100 pixels stay 100")
        << "c" << 1333 << 2667 << 1440.f / 108 << 1440.f / 108 << qint64(1) << "2"
        << QStringLiteral("c        100 x 200          1 K       C: 2");
    QTest::newRow("axes converted apart")
        << "b" << 1200 << 1200 << 12.f << 15.f << qint64(40000) << "HT"
        << QStringLiteral("b        80 x 100          40000 K       C: HT");
}

void TestDisplay::statusText() {
    QFETCH(QString, path);
    QFETCH(int, height);
    QFETCH(int, width);
    QFETCH(float, tppX);
    QFETCH(float, tppY);
    QFETCH(qint64, sizeK);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QCOMPARE(shell::StatusText(path, height, width, tppX, tppY, sizeK, label), expected);
}

void TestDisplay::fitting_data() {
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("pictureHeight");
    QTest::addColumn<int>("halftone");
    QTest::addColumn<int>("zoomOpen");
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("viewWidth");
    QTest::addColumn<float>("viewHeight");
    // Window 15360 x 11520 twips, status line top 60 and height 288. An earlier picture left the
    // scale at 2.5; a picture that is not fitted keeps it.
    QTest::newRow("smaller: own size")
        << 6000 << 4500 << 0 << 0 << false << 2.5f << 6000.f << 4500.f;
    QTest::newRow("wide: width wins") << 24000 << 9000 << 0 << 0 << true << 24000.f / 13824.f
                                      << 13824.f << 9000.f / (24000.f / 13824.f);
    QTest::newRow("tall: whole height counts")
        << 12000 << 10200 << 0 << 0 << true << 10200.f / 10368.f << 12000.f / (10200.f / 10368.f)
        << 10368.f;
    QTest::newRow("halftone: own size")
        << 24000 << 9000 << 1 << 0 << false << 2.5f << 24000.f << 9000.f;
    QTest::newRow("zoom panel: own size")
        << 24000 << 9000 << 0 << 1 << false << 2.5f << 24000.f << 9000.f;
}

void TestDisplay::fitting() {
    QFETCH(int, pictureWidth);
    QFETCH(int, pictureHeight);
    QFETCH(int, halftone);
    QFETCH(int, zoomOpen);
    QFETCH(bool, fitted);
    QFETCH(float, scale);
    QFETCH(float, viewWidth);
    QFETCH(float, viewHeight);
    FitInput in;
    in.windowWidth = 15360;
    in.windowHeight = 11520;
    in.statusBottom = 348;
    in.pictureWidth = pictureWidth;
    in.pictureHeight = pictureHeight;
    in.halftoneShown = qint16(halftone);
    in.zoomPanelOpen = qint16(zoomOpen);
    in.displayScale = 2.5f;
    const FitResult out = shell::FitView(in);
    QCOMPARE(out.fitted, fitted);
    QCOMPARE(out.displayScale, scale);
    QCOMPARE(out.viewWidth, viewWidth);
    QCOMPARE(out.viewHeight, viewHeight);
    QCOMPARE(out.viewTop, (11520.f - 348.f - viewHeight) / 2);
    QCOMPARE(out.viewLeft, (15360.f - viewWidth) / 2);
}

void TestDisplay::refreshShowsWorkingFile() {
    fixture::DocumentWindow w(fixture::screen(1024, 768));
    const QImage picture = fixture::pattern(640, 480);
    QVERIFY(w.openPicture(picture, "chat.bmp"));
    shell::MainWindow& f = *w;
    const QString path = w.appDir.filePath("chat.bmp");
    QCOMPARE(f.Text1->text(), QStringLiteral("%1        480 x 640          %2 K       C: d'origine")
                                  .arg(path)
                                  .arg(QFileInfo(fixture::doc(f).workingPath()).size() / 1000));
    QCOMPARE(f.Text1->textColour(), shell::colours::darkBlue);
    QVERIFY(!f.Text1->isHidden());
    QVERIFY(!f.Image1->isHidden());
    QVERIFY(!f.Image1->stretch());
    QCOMPARE(f.display.pictureWidthTwips(), 9600);
    QCOMPARE(f.display.pictureHeightTwips(), 7200);
    QCOMPARE(f.display.scale(), 1.f);
    QCOMPARE(f.Image1->size(), QSize(640, 480));
    QCOMPARE(fixture::same(f.Image1->image()), picture);
    QCOMPARE(fixture::same(f.Picture1->image()), picture);
    // Centred below the status line: (11520 - 348 - 7200) / 2 and (15360 - 9600) / 2.
    QCOMPARE(platform::twipsPlace(*f.Image1), QRectF(2880, 1986, 9600, 7200));
    QCOMPARE(f.Image1->geometry().topLeft(), QPoint(192, qRound(1986 / 15.0)));
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
}

void TestDisplay::refreshFitsBigPicture() {
    fixture::DocumentWindow w(fixture::screen(800, 600));
    QVERIFY(w.openPicture(fixture::pattern(1600, 600)));
    shell::MainWindow& f = *w;
    QVERIFY(f.Image1->stretch());
    const float scale = 1600.f * 15 / (0.9f * 12000.f);
    QCOMPARE(f.display.scale(), scale);
    QCOMPARE(f.Image1->size(), QSize(720, qRound(600 * 15 / scale / 15)));
    QCOMPARE(f.Image1->image().size(), f.Image1->size());
    QVERIFY(f.Text1->text().contains(QStringLiteral(" 600 x 1600 ")));
}

// The view is exactly as large as the picture, odd sizes included, wherever its centred corner
// falls (often on half a pixel), and the screen shows every column and row of the picture.
void TestDisplay::viewHasPictureSize_data() {
    QTest::addColumn<float>("tpp");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const struct {
        const char* name;
        float tpp;
    } screens[] = {{"15", 15.f}, {"12", 12.f}, {"13.33", 1440.f / 108}};
    const QSize sizes[] = {{333, 217}, {218, 334}, {113, 71}, {205, 150},
                           {109, 167}, {200, 100}, {1, 1}};
    for (const auto& screen : screens)
        for (const QSize& size : sizes)
            QTest::addRow("%d x %d at %s", size.width(), size.height(), screen.name)
                << screen.tpp << size.width() << size.height();
}

void TestDisplay::viewHasPictureSize() {
    QFETCH(float, tpp);
    QFETCH(int, width);
    QFETCH(int, height);
    fixture::DocumentWindow w(fixture::screen(1024, 768, tpp));
    const QImage picture = fixture::pattern(width, height, 3);
    QVERIFY(w.openPicture(picture));
    shell::MainWindow& f = *w;
    QVERIFY(!f.Image1->stretch());
    QCOMPARE(f.Image1->size(), QSize(width, height));
    // The window as the screen shows it: the view's place on it holds every pixel of the picture.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QRect onWindow(f.Image1->mapTo(&f, QPoint(0, 0)), f.Image1->size());
    const QImage grab = fixture::same(f.grab(onWindow).toImage());
    QCOMPARE(grab, picture);
}

void TestDisplay::refreshFailsSilently() {
    fixture::DocumentWindow w;
    shell::MainWindow& f = *w;
    // No working file yet: nothing happens, Timer1 goes on ticking.
    QFile::remove(fixture::doc(f).workingPath());
    fixture::doc(f).refresher().start();
    QVERIFY(fixture::doc(f).refresher().isActive());
    fixture::doc(f).refresh();
    QVERIFY(f.Text1->isHidden());
    QVERIFY(f.Image1->isHidden());

    QVERIFY(w.openPicture(fixture::pattern(30, 20)));
    // A file the picture loader cannot read leaves the view and the status line as they were.
    QFile junk(fixture::doc(f).workingPath());
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    f.status.set(QStringLiteral("message"), shell::colours::darkRed);
    fixture::doc(f).refresh();
    QCOMPARE(f.Text1->text(), QStringLiteral("message"));
    QCOMPARE(f.Image1->image().size(), QSize(30, 20));
}

void TestDisplay::bigFileStillDisplays() {
    // 5000 x 2200 at 24 bits is 33000054 bytes: more than 32767 K, which a 16-bit count of K
    // cannot hold. The picture still displays, with its true size in K.
    fixture::DocumentWindow w(fixture::screen(1024, 768));
    QImage picture(5000, 2200, QImage::Format_RGB888);
    picture.fill(QColor(10, 200, 30));
    QVERIFY(w.openPicture(picture));
    shell::MainWindow& f = *w;
    QCOMPARE(QFileInfo(fixture::doc(f).workingPath()).size(), qint64(33000054));
    QVERIFY(f.Text1->text().endsWith(
        QStringLiteral(" 2200 x 5000          33000 K       C: d'origine")));
    QVERIFY(!f.Image1->isHidden());
}

void TestDisplay::tickFollowsChangedFile() {
    fixture::DocumentWindow w;
    shell::MainWindow& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(64, 48, 1)));
    // Another program rewrites the working file with a picture of the same size and bytes, at
    // once (within the same second): the next tick must show it.
    const QImage second = fixture::pattern(64, 48, 2);
    QVERIFY(second.save(fixture::doc(f).workingPath(), "BMP"));
    fixture::doc(f).refresh();
    QCOMPARE(fixture::same(f.Image1->image()), second);

    // Rewritten in place with its old modification time put back: size and time are the same,
    // but the change time tells.
    const QImage third = fixture::pattern(64, 48, 3);
    struct stat before {};
    QVERIFY(::stat(QFile::encodeName(fixture::doc(f).workingPath()).constData(), &before) == 0);
    {
        QFile file(fixture::doc(f).workingPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        third.save(&buffer, "BMP");
        file.write(buffer.data());
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(fixture::doc(f).workingPath()).constData(),
                        times, 0) == 0);
    fixture::doc(f).refresh();
    QCOMPARE(fixture::same(f.Image1->image()), third);
    QCOMPARE(fixture::same(f.Picture1->image()), third);
}

void TestDisplay::statusOperations() {
    fixture::DocumentWindow w;
    shell::MainWindow& f = *w;
    QVERIFY(f.Text1->isHidden());

    // Program missing while the status line is hidden: nothing shows, Timer1 stops.
    fixture::doc(f).refresher().start();
    f.status.showProgramMissing();
    QVERIFY(f.Text1->isHidden());
    QVERIFY(!fixture::doc(f).refresher().isActive());
    QCOMPARE(f.Text1->text(), shell::programMissingText);

    f.status.showBusy();
    QCOMPARE(f.Text1->text(), QStringLiteral("Opération en cours. Patientez"));
    QCOMPARE(f.Text1->textColour(), shell::colours::darkRed);
    QVERIFY(!f.Text1->isHidden());
    QCOMPARE(f.cursor().shape(), Qt::WaitCursor);
    QVERIFY(!f.status.failureShown());

    f.status.showFailure();
    QCOMPARE(f.Text1->text(), QStringLiteral("Exécution imposible"));
    QCOMPARE(f.Text1->textColour(), shell::colours::darkRed);
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(f.status.failureShown());

    // The missing-program message leaves pointer and visibility alone; a click on the status
    // line restarts Timer1, whose tick brings back the status text.
    QVERIFY(w.openPicture(fixture::pattern(20, 10)));
    const QString status = f.Text1->text();
    f.status.showBusy();
    f.status.showProgramMissing();
    QCOMPARE(f.cursor().shape(), Qt::WaitCursor);
    QTest::mouseClick(f.Text1, Qt::LeftButton);
    QVERIFY(fixture::doc(f).refresher().isActive());
    QTRY_COMPARE_WITH_TIMEOUT(f.Text1->text(), status, 2000);
    QCOMPARE(f.Text1->textColour(), shell::colours::darkBlue);
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
