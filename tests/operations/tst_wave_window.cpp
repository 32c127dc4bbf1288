// The wave window through the main window's menus, as a user drives it: the two items and their
// guards, WaveWindow as it loads, the preview's size and place, the scroll bars and options moved
// by user moves, "Confirmer" reaching the working file once through the clipboard watch, "Annuler",
// the frame of "Image redimensionnée" and its undo, one window per main window, and shut-down
// closing it. The offscreen platform's clipboard is this process's own, which is all the watch
// looks at.
#include "../support/accessible_window.h"
#include "../support/menu_driver.h"

#include "../support/window_fixture.h"

#include "operations/wave_deformation.h"
#include "operations/wave_items.h"
#include "operations/wave_window.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using fixture::Window;
using operations::WaveWindow;

namespace {

// The full-size result the window's settings give, computed apart from the window.
QImage expectedResult(const QImage& picture, double V, double Wn, double Av, double Ah,
                      bool rowSine, bool columnCosine) {
    operations::WaveSettings s;
    s.rowWaves = V;
    s.columnWaves = Wn;
    s.rowAmplitude = Av;
    s.columnAmplitude = Ah;
    s.rowSine = rowSine;
    s.columnCosine = columnCosine;
    return fixture::same(operations::DeformedPicture(
        picture, operations::WavePlan(picture.width(), picture.height(), s)));
}

QImage framed(const QImage& picture) {
    QImage out(picture.width() + 120, picture.height() + 120, QImage::Format_RGB888);
    out.fill(Qt::black);
    const QImage inside = fixture::same(picture);
    for (int y = 0; y < inside.height(); ++y)
        std::memcpy(out.scanLine(y + 60) + 3 * 60, inside.constScanLine(y),
                    3 * std::size_t(inside.width()));
    return out;
}

// The wave window opened on a picture through "Dimension d'origine".
struct Opened : Window {
    QImage picture;
    WaveWindow* wave = nullptr;
    explicit Opened(const QImage& shown = fixture::pattern(80, 60, 5)) : picture(shown) {
        if (!openPicture(picture)) return;
        driver::choose(form->menus.Deform);
        wave = fixture::operations(*form).wave.window.data();
    }
};

} // namespace

class TestWaveWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void refusedWithoutPicture_data();
    void refusedWithoutPicture();
    void windowAsLoaded();
    void previewSizeAndPlace_data();
    void previewSizeAndPlace();
    void settingsRenderFromThePicture();
    void dragAppliesWhereItEnds();
    void accessibilitySetsScrollBars();
    void confirmReachesWorkingFileOnce();
    void confirmBeforeAnyRenderingDoesNothing();
    void frameCancelAndUndo();
    void frameKeepsEveryPixel();
    void secondOpeningBringsTheSameWindow();
    void unreadableOrUnwritableWorkingFile_data();
    void unreadableOrUnwritableWorkingFile();
    void shutDownClosesTheWindow();
};

void TestWaveWindow::refusedWithoutPicture_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("Dimension d'origine") << "Deform";
    QTest::newRow("Image redimensionnée") << "Bordage";
}

void TestWaveWindow::refusedWithoutPicture() {
    QFETCH(QString, item);
    Window w;
    driver::choose(*w, item);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QVERIFY(fixture::operations(*w).wave.window.data() == nullptr);
    QVERIFY(!fixture::doc(*w).refresher().isActive());
    QVERIFY(!fixture::compose(*w).exchange.isWatching());
}

void TestWaveWindow::windowAsLoaded() {
    Opened w;
    WaveWindow* f = w.wave;
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral(" Pour déformer l'image, déplacez les curseurs"));
    support::verifyAccessibleWindow(f);
    QCOMPARE(f->size(), QSize(513, 322)); // 7695 x 4830 twips
    QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(f->palette().color(QPalette::Window), QColor(128, 128, 0));
    QVERIFY(f->font().bold());
    QCOMPARE(f->font().pointSizeF(), 12.0);
    QCOMPARE(f->pos(), QPoint(40, 80));  // 600 twips from the left, 1200 from the top
    QCOMPARE(f->parentWidget(), w.form); // shut-down closes it with the main window
    // The main window stays usable beside it.
    QCOMPARE(f->windowModality(), Qt::NonModal);

    QCOMPARE(f->Frame1->title(), QStringLiteral("Déformation verticale"));
    QCOMPARE(f->Frame2->title(), QStringLiteral("Déformation horizontale"));
    QCOMPARE(f->Frame1->geometry(), QRect(8, 8, 169, 129));
    QCOMPARE(f->Frame2->geometry(), QRect(8, 144, 169, 129));
    const struct {
        QRadioButton* option;
        const char* name;
        const char* caption;
        bool checked;
        QRect place;
    } options[] = {{f->Option1, "Option1", "Sinus", false, {8, 24, 73, 19}},
                   {f->Option2, "Option2", "Cosinus", true, {88, 24, 73, 19}},
                   {f->Option3, "Option3", "Sinus", true, {8, 24, 73, 19}},
                   {f->Option4, "Option4", "Cosinus", false, {88, 24, 73, 19}}};
    for (const auto& o : options) {
        QCOMPARE(o.option->objectName(), QLatin1String(o.name));
        QCOMPARE(o.option->text(), QLatin1String(o.caption));
        QCOMPARE(o.option->isChecked(), o.checked);
        QCOMPARE(o.option->geometry(), o.place);
        QCOMPARE(o.option->font().pointSizeF(), 8.25);
    }
    const struct {
        QScrollBar* bar;
        const char* name;
        int minimum, maximum, value;
        QLabel* label;
        const char* text;
    } bars[] = {{f->VWave, "VWave", 1, 20, 1, f->Label1, "Nombre de vagues: 1"},
                {f->VEnergy, "VEnergy", 0, 100, 50, f->Label2, "Puissance: 0"},
                {f->HWave, "HWave", 1, 20, 1, f->Label3, "Nombre de vagues: 1"},
                {f->HEnergy, "HEnergy", 0, 100, 50, f->Label4, "Puissance: 0"}};
    for (const auto& b : bars) {
        QCOMPARE(b.bar->objectName(), QLatin1String(b.name));
        QCOMPARE(b.bar->accessibleName(), QLatin1String(b.name));
        QCOMPARE(b.bar->orientation(), Qt::Horizontal);
        QCOMPARE(b.bar->minimum(), b.minimum);
        QCOMPARE(b.bar->maximum(), b.maximum);
        QCOMPARE(b.bar->value(), b.value);
        QCOMPARE(b.bar->singleStep(), 1);
        QCOMPARE(b.label->text(), QLatin1String(b.text));
    }
    QCOMPARE(f->VWave->geometry(), QRect(8, 64, 153, 17));
    QCOMPARE(f->VEnergy->geometry(), QRect(8, 104, 153, 17));
    QCOMPARE(f->Command1->text(), QStringLiteral("Confirmer"));
    QCOMPARE(f->Command2->text(), QStringLiteral("Annuler"));
    QCOMPARE(f->Command1->geometry(), QRect(8, 280, 81, 33));
    QCOMPARE(f->Command2->geometry(), QRect(96, 280, 81, 33));
    QCOMPARE(f->Image1->objectName(), QStringLiteral("Image1"));
    QCOMPARE(f->Image1->accessibleName(), QStringLiteral("Image1"));
    QCOMPARE(f->waveRendered, qint16(0));
    QCOMPARE(fixture::same(f->source()), fixture::same(w.picture));
    // The exchange with the window is on, with the undo snapshot of the picture shown.
    QVERIFY(fixture::doc(*w).refresher().isActive());
    QVERIFY(fixture::compose(*w).exchange.isWatching());
    QCOMPARE(fixture::doc(*w).undoPicture(), fixture::doc(*w).current());
}

void TestWaveWindow::previewSizeAndPlace_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("place");
    // 320 x 240 at (2715, 420) twips: centred right of the frames, 13 pixels above the middle.
    QTest::newRow("640 x 480") << QSize(640, 480) << QRect(181, 28, 320, 240);
    // A picture that fits keeps the design size, 3375 x 1935 twips (225 x 129 pixels), at
    // (3427.5, 1252.5): the corner falls on half a pixel, the size stays whole.
    QTest::newRow("200 x 100") << QSize(200, 100) << QRect(228, 84, 225, 129);
    // 325 x 270 fitted into 320 x 240: 288.9, so 289 pixels wide, at (2947.5, 420).
    QTest::newRow("325 x 270") << QSize(325, 270) << QRect(196, 28, 289, 240);
    QTest::newRow("1000 x 200") << QSize(1000, 200) << QRect(181, 116, 320, 64);
    QTest::newRow("300 x 900") << QSize(300, 900) << QRect(301, 28, 80, 240);
}

void TestWaveWindow::previewSizeAndPlace() {
    QFETCH(QSize, picture);
    QFETCH(QRect, place);
    Opened w(fixture::pattern(picture.width(), picture.height(), 1));
    QVERIFY(w.wave);
    QCOMPARE(w.wave->Image1->geometry(), place);
    // The picture stretched inside the single-line border, once, to the inside's size.
    QCOMPARE(w.wave->Image1->picture().size(), place.size() - QSize(2, 2));
    QCOMPARE(w.wave->Image1->frameShape(), QFrame::Box);
}

void TestWaveWindow::settingsRenderFromThePicture() {
    Opened w;
    WaveWindow* f = w.wave;
    QVERIFY(f);
    const QImage& picture = w.picture;
    const int width = picture.width();

    // VEnergy at 80: "Puissance: 30", rows shifted by -30 x cos: the top row by 30 to the left.
    driver::drag(f->VEnergy, {80});
    QCOMPARE(f->Label2->text(), QStringLiteral("Puissance: 30"));
    QCOMPARE(f->waveRendered, qint16(1));
    const QImage shifted = fixture::same(f->result());
    QCOMPARE(shifted, expectedResult(picture, 1, 1, -30, 0, false, false));
    const QImage original = fixture::same(picture);
    QCOMPARE(std::memcmp(shifted.constScanLine(0), original.constScanLine(0) + 3 * 30,
                         3 * std::size_t(width - 30)),
             0);
    for (int x = width - 30; x < width; ++x)
        QCOMPARE(shifted.pixel(x, 0), qRgb(0, 0, 0));

    // A click on a scroll bar's arrow is a change too; each label follows its own bar.
    f->VWave->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(f->VWave->value(), 2);
    QCOMPARE(f->Label1->text(), QStringLiteral("Nombre de vagues: 2"));
    driver::drag(f->HEnergy, {30, 10});
    QCOMPARE(f->Label4->text(), QStringLiteral("Puissance: -40"));
    driver::drag(f->HWave, {3});
    QCOMPARE(f->Label3->text(), QStringLiteral("Nombre de vagues: 3"));
    QCOMPARE(f->Label2->text(), QStringLiteral("Puissance: 30"));
    QTest::mouseClick(f->Option1, Qt::LeftButton);
    QTest::mouseClick(f->Option4, Qt::LeftButton);
    QVERIFY(f->Option1->isChecked() && f->Option4->isChecked());
    QCOMPARE(fixture::same(f->result()), expectedResult(picture, 2, 3, -30, 40, true, true));
    // The preview shows that result, scaled to the inside of the preview's border.
    const QImage preview = fixture::same(f->Image1->picture());
    QCOMPARE(preview.size(), f->Image1->contentsRect().size());
    QCOMPARE(preview, fixture::same(operations::DeformedPreview(
                          picture,
                          operations::WavePlan(picture.width(), picture.height(),
                                               {2, 3, -30, 40, true, true}),
                          preview.size())));

    // Settings never accumulate: both strengths back at 50 give the picture again.
    driver::drag(f->VEnergy, {50});
    driver::drag(f->HEnergy, {50});
    QCOMPARE(f->Label2->text(), QStringLiteral("Puissance: 0"));
    QCOMPARE(fixture::same(f->result()), original);
}

void TestWaveWindow::dragAppliesWhereItEnds() {
    Opened w;
    WaveWindow* f = w.wave;
    QVERIFY(f);
    f->VEnergy->setSliderDown(true);
    f->VEnergy->setSliderPosition(90);
    f->VEnergy->setSliderPosition(70);
    QCOMPARE(f->waveRendered, qint16(0)); // nothing yet on the way
    QCOMPARE(f->Label2->text(), QStringLiteral("Puissance: 0"));
    f->VEnergy->setSliderDown(false);
    QCOMPARE(f->Label2->text(), QStringLiteral("Puissance: 20"));
    QCOMPARE(fixture::same(f->result()), expectedResult(w.picture, 1, 1, -20, 0, false, false));
}

void TestWaveWindow::accessibilitySetsScrollBars() {
    Opened w;
    WaveWindow* f = w.wave;
    QVERIFY(f);
    // What a screen reader does: find the bar by its name and set its value.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f);
    QVERIFY(window);
    QAccessibleInterface* bar = nullptr;
    QList<QAccessibleInterface*> pending{window};
    while (!pending.isEmpty() && bar == nullptr) {
        QAccessibleInterface* at = pending.takeFirst();
        if (at->text(QAccessible::Name) == QLatin1String("HEnergy")) bar = at;
        for (int i = 0; i < at->childCount(); ++i)
            pending.append(at->child(i));
    }
    QVERIFY(bar && bar->valueInterface());
    bar->valueInterface()->setCurrentValue(100);
    QCOMPARE(f->HEnergy->value(), 100);
    QCOMPARE(f->Label4->text(), QStringLiteral("Puissance: 50"));
    QCOMPARE(fixture::same(f->result()), expectedResult(w.picture, 1, 1, 0, -50, false, false));
}

void TestWaveWindow::confirmReachesWorkingFileOnce() {
    Opened w;
    WaveWindow* f = w.wave;
    QVERIFY(f);
    driver::drag(f->VEnergy, {80});
    const QImage first = fixture::same(f->result());
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QCOMPARE(fixture::same(QGuiApplication::clipboard()->image()), first);
    QTRY_VERIFY_WITH_TIMEOUT(!fixture::compose(*w).exchange.isWatching(), 2000);
    QCOMPARE(fixture::workingPicture(*w), first);
    QVERIFY(fixture::doc(*w).refresher().isActive()); // the display goes on following the file
    QTRY_COMPARE_WITH_TIMEOUT(fixture::same(w->Image1->fullPicture()), first, 2000);
    QVERIFY(f->isVisible()); // the window stays

    // A second confirmation still reaches the clipboard, but not the working file.
    driver::drag(f->HEnergy, {10});
    const QImage second = fixture::same(f->result());
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QCOMPARE(fixture::same(QGuiApplication::clipboard()->image()), second);
    QTest::qWait(700); // more than a tick
    QCOMPARE(fixture::workingPicture(*w), first);

    // The next operation menu takes the confirmed picture; undo goes back to the one before.
    driver::openMenu(w->menus.image);
    QCOMPARE(fixture::same(imaging::DIBImage(fixture::doc(*w).current())), first);
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w), fixture::same(w.picture));
}

void TestWaveWindow::confirmBeforeAnyRenderingDoesNothing() {
    Opened w;
    QVERIFY(w.wave);
    const QByteArray working = fixture::fileHash(fixture::doc(*w).workingPath());
    QTest::mouseClick(w.wave->Command1, Qt::LeftButton);
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
    QTest::qWait(700); // more than a tick: the watch has nothing to take and goes on
    QVERIFY(fixture::compose(*w).exchange.isWatching());
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), working);
}

void TestWaveWindow::frameCancelAndUndo() {
    Window w;
    const QImage picture = fixture::pattern(40, 30, 8);
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.Bordage);
    // The framed picture is in the working file at once, and it is the one the window deforms.
    QCOMPARE(fixture::workingPicture(*w), framed(picture));
    WaveWindow* wave = fixture::operations(*w).wave.window.data();
    QVERIFY(wave);
    QCOMPARE(fixture::same(wave->source()), framed(picture));
    QVERIFY(fixture::doc(*w).refresher().isActive());
    QTRY_COMPARE_WITH_TIMEOUT(fixture::same(w->Image1->fullPicture()), framed(picture), 2000);

    QTest::mouseClick(wave->Command2, Qt::LeftButton); // "Annuler"
    QTRY_VERIFY(fixture::operations(*w).wave.window.data() == nullptr);
    QCOMPARE(fixture::workingPicture(*w), framed(picture));
    driver::openMenu(w->menus.image);
    QCOMPARE(fixture::same(imaging::DIBImage(fixture::doc(*w).current())), framed(picture));
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));
}

void TestWaveWindow::frameKeepsEveryPixel() {
    Window w;
    QImage picture(30, 20, QImage::Format_RGB888);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            picture.setPixel(x, y, qRgb(8 * x + 1, 12 * y + 1, 200));
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.Bordage);
    WaveWindow* wave = fixture::operations(*w).wave.window.data();
    QVERIFY(wave);
    driver::drag(wave->VEnergy, {0});
    driver::drag(wave->HEnergy, {100});
    driver::drag(wave->VWave, {20});
    driver::drag(wave->HWave, {7});
    const QImage result = fixture::same(wave->result());
    QCOMPARE(result.size(), QSize(150, 140));
    QSet<QRgb> seen;
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            seen.insert(result.pixel(x, y));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            QVERIFY(seen.contains(picture.pixel(x, y)));
}

void TestWaveWindow::secondOpeningBringsTheSameWindow() {
    Opened w;
    WaveWindow* first = w.wave;
    QVERIFY(first);
    driver::drag(first->VEnergy, {70});
    driver::choose(w->menus.Deform);
    QCOMPARE(fixture::operations(*w).wave.window.data(), first);
    QCOMPARE(first->VEnergy->value(), 70); // not loaded again
    QCOMPARE(first->waveRendered, qint16(1));
    QCOMPARE(w->findChildren<WaveWindow*>().size(), 1);
    QVERIFY(first->isVisible());
    // The item still starts the exchange with a new snapshot.
    QVERIFY(fixture::compose(*w).exchange.isWatching());
}

void TestWaveWindow::unreadableOrUnwritableWorkingFile_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("fullDisk"); // else the working file is gone
    QTest::newRow("Deform, no working file") << "Deform" << false;
    QTest::newRow("Bordage, no working file") << "Bordage" << false;
    QTest::newRow("Bordage, full disk") << "Bordage" << true;
}

void TestWaveWindow::unreadableOrUnwritableWorkingFile() {
    QFETCH(QString, item);
    QFETCH(bool, fullDisk);
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(60, 40, 2)));
    const QByteArray working = fixture::fileHash(fixture::doc(*w).workingPath());
    if (fullDisk) {
        const fixture::FileSizeLimit limit(100);
        driver::choose(*w, item);
        QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), working); // the old file stays
    } else {
        QVERIFY(QFile::remove(fixture::doc(*w).workingPath()));
        QAction* action = driver::item(*w, item);
        QVERIFY(action);
        action->trigger(); // the item alone: the menu's reading would report the loss first
    }
    QCOMPARE(w->Text1->text(), shell::failureText);
    QVERIFY(fixture::operations(*w).wave.window.data() == nullptr);
}

void TestWaveWindow::shutDownClosesTheWindow() {
    Opened w;
    QPointer<WaveWindow> wave = w.wave;
    QVERIFY(wave);
    w->close();
    QTRY_VERIFY(wave.isNull());
}

QTEST_MAIN(TestWaveWindow)
#include "tst_wave_window.moc"
