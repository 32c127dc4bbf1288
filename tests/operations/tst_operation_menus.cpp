// The single-image operations chosen through the menus of a real window: the items, their
// guards and colour labels, the slider panels, undo, the colour options and the display rules.
#include "../support/menu_driver.h"

#include "../support/window_fixture.h"

#include "imaging/dib.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QAccessible>

using fixture::Window;

namespace {

// What a routine gives on a picture, through the image library.
QImage routine(const QImage& picture,
               const std::function<imaging::DibHandle(imaging::DibHandle)>& run) {
    // The result is taken as a QImage before either handle is freed, and run must give back a
    // handle other than the one it got, since both are freed.
    const imaging::DibHandle in = imaging::DIBFromImage(picture);
    const imaging::DibHandle out = run(in);
    QImage result = fixture::same(imaging::DIBImage(out));
    imaging::DIBFree(in);
    imaging::DIBFree(out);
    return result;
}

} // namespace

class TestOperationMenus : public QObject {
    Q_OBJECT
private slots:
    // Each case starts without a working file (the suite's temporary folder is shared).
    void init() { QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp"))); }
    void rotationsAndMirrors_data();
    void rotationsAndMirrors();
    void horizontalMirrorUndoesAsOneStep();
    void guardsAndLabels_data();
    void guardsAndLabels();
    void nothingRunsWithoutPicture();
    void nothingRunsOnFailureText_data();
    void nothingRunsOnFailureText();
    void failedCommitKeepsState_data();
    void failedCommitKeepsState();
    void brightnessNeverAccumulates();
    void slidersSetByProgramApplyNothing();
    void accessibilityMovesApply_data();
    void accessibilityMovesApply();
    void colourCountPanel();
    void zoomAndResample();
    void zoomKeepsFittingOff();
    void halftone_data();
    void halftone();
    void negative();
    void negativeThenEightBitOption();
    void negativeOfPalettePicture();
    void colourOptions();
    void openingWithEightBitOption();
};

// Each row names a menu item and the transform Qt applies to the picture for the same result.
void TestOperationMenus::rotationsAndMirrors_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QTransform>("expected");
    QTest::newRow("Droite 90") << "Cadix" << QTransform().rotate(90);
    QTest::newRow("Droite 180") << "C420" << QTransform().rotate(180);
    QTest::newRow("Droite 270") << "De70" << QTransform().rotate(270);
    // A left quarter turn is three right ones, so G90 expects rotate(270) and G270 expects
    // rotate(90).
    QTest::newRow("Gauche 90") << "G90" << QTransform().rotate(270);
    QTest::newRow("Gauche 180") << "G180" << QTransform().rotate(180);
    QTest::newRow("Gauche 270") << "G270" << QTransform().rotate(90);
    // Vertical swaps left and right, Horizon swaps top and bottom, as the transforms show.
    QTest::newRow("Vertical") << "Vertical" << QTransform().scale(-1, 1);
    QTest::newRow("Horizontal") << "Horizon" << QTransform().scale(1, -1);
}

void TestOperationMenus::rotationsAndMirrors() {
    QFETCH(QString, item);
    QFETCH(QTransform, expected);
    Window w;
    // Odd, unequal sides, so a quarter turn cannot pass for a half turn and a mirror cannot pass
    // for a turn.
    const QImage picture = fixture::pattern(37, 23);
    QVERIFY(w.openPicture(picture));
    fixture::doc(*w).setColourDepthLabel(QStringLiteral("HT")); // they run on any label and keep it
    // The halftone flag is set along with the label, to show that the turns and mirrors keep both.
    fixture::doc(*w).setHalftoneShown(true);
    driver::choose(*w, item);
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture.transformed(expected)));
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("HT"));
    QCOMPARE(fixture::doc(*w).halftoneShown(), true);
    QVERIFY(!w->Image1->isHidden());
    // The status line gives the new height first: a quarter turn swaps the sides.
    const QSize size = picture.transformed(expected).size();
    // For 37 x 23 turned a quarter: 23 wide and 37 high, so " 37 x 23 ".
    QVERIFY(w->Text1->text().contains(
        QStringLiteral(" %1 x %2 ").arg(size.height()).arg(size.width())));
}

void TestOperationMenus::horizontalMirrorUndoesAsOneStep() {
    Window w;
    const QImage picture = fixture::pattern(30, 20, 3);
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.Horizon);
    driver::choose(w->menus.Vertical);
    // A vertical mirror after a horizontal one is a half turn.
    QCOMPARE(fixture::workingPicture(*w),
             fixture::same(picture.transformed(QTransform().rotate(180))));
    // Undo goes back one item only: the picture from after Horizon alone, the top-bottom mirror.
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture.mirrored(false, true)));
}

// One row per item and starting state; halftone is an int, 0 or 1, that sets the halftone flag.
void TestOperationMenus::guardsAndLabels_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("label");   // colourDepthLabel before
    QTest::addColumn<int>("halftone");    // halftoneShown before
    QTest::addColumn<QString>("outcome"); // "runs", "nothing", "failure", "panel"
    QTest::addColumn<QString>("labelAfter");
    const QString origin = QStringLiteral("d'origine");
    // From "d'origine" smoothing leaves the label "24 bits".
    QTest::newRow("Adoucir") << "Adoucir" << origin << 0 << "runs"
                             << "24 bits";
    QTest::newRow("Adoucir on 24 bits") << "Adoucir"
                                        << "24 bits" << 0 << "runs"
                                        << "24 bits";
    QTest::newRow("Adoucir halftone") << "Adoucir" << origin << 1 << "nothing" << origin;
    // Echgris writes "2" without a space, Deux writes " 2" with one; the guard tells them apart,
    // so after Deux it runs and after itself it does nothing.
    QTest::newRow("Echgris") << "Echgris" << origin << 0 << "runs"
                             << "2";
    QTest::newRow("Echgris after 2 colours") << "Echgris"
                                             << " 2" << 0 << "runs"
                                             << "2";
    QTest::newRow("Echgris twice") << "Echgris"
                                   << "2" << 0 << "nothing"
                                   << "2";
    QTest::newRow("Echgris halftone") << "Echgris" << origin << 1 << "nothing" << origin;
    // Vraicoul runs from " 16", does nothing on "24 bits", and with the halftone shown writes the
    // failure text.
    QTest::newRow("Vraicoul") << "Vraicoul"
                              << " 16" << 0 << "runs"
                              << "24 bits";
    QTest::newRow("Vraicoul on 24 bits") << "Vraicoul"
                                         << "24 bits" << 0 << "nothing"
                                         << "24 bits";
    QTest::newRow("Vraicoul halftone") << "Vraicoul" << origin << 1 << "failure" << origin;
    QTest::newRow("Demiton") << "Demiton" << origin << 0 << "runs"
                             << "HT";
    QTest::newRow("Demiton on HT") << "Demiton"
                                   << "HT" << 1 << "nothing"
                                   << "HT";
    // Brillance only opens its panel; the label stays until a slider moves.
    QTest::newRow("Brillance") << "Brillance" << origin << 0 << "panel" << origin;
    QTest::newRow("Brillance halftone") << "Brillance" << origin << 1 << "nothing" << origin;
    // The negative is the one colour item here that runs while the halftone is shown, and it keeps
    // "HT".
    QTest::newRow("negatif halftone") << "negatif"
                                      << "HT" << 1 << "runs"
                                      << "HT";
    QTest::newRow("Deux") << "Deux" << origin << 0 << "runs"
                          << " 2";
    QTest::newRow("Deux halftone") << "Deux" << origin << 1 << "nothing" << origin;
    QTest::newRow("Seize") << "Seize"
                           << "24 bits" << 0 << "runs"
                           << " 16";
    QTest::newRow("Seize halftone") << "Seize" << origin << 1 << "nothing" << origin;
    QTest::newRow("Deucen") << "Deucen" << origin << 0 << "runs"
                            << " 255";
    // Deucen runs on " 256" and " 255" and does nothing only on "256", with no space.
    QTest::newRow("Deucen on  256") << "Deucen"
                                    << " 256" << 0 << "runs"
                                    << " 255";
    QTest::newRow("Deucen on  255") << "Deucen"
                                    << " 255" << 0 << "runs"
                                    << " 255";
    QTest::newRow("Deucen on 256") << "Deucen"
                                   << "256" << 0 << "nothing"
                                   << "256";
    QTest::newRow("Deucen halftone") << "Deucen" << origin << 1 << "nothing" << origin;
    QTest::newRow("Autres") << "Autres" << origin << 0 << "panel" << origin;
    // Autres with the halftone shown writes the failure text and opens no panel.
    QTest::newRow("Autres halftone") << "Autres" << origin << 1 << "failure" << origin;
}

void TestOperationMenus::guardsAndLabels() {
    QFETCH(QString, item);
    QFETCH(QString, label);
    QFETCH(int, halftone);
    QFETCH(QString, outcome);
    QFETCH(QString, labelAfter);
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(64, 48, 5)));
    fixture::doc(*w).setColourDepthLabel(label);
    fixture::doc(*w).setHalftoneShown(halftone != 0);
    // The working file's hash tells whether the item wrote it; the undo handle tells whether it
    // took a snapshot.
    const QByteArray before = fixture::fileHash(fixture::doc(*w).workingPath());
    const imaging::DibHandle undoBefore = fixture::doc(*w).undoPicture();
    driver::choose(*w, item);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), labelAfter);
    const bool changed = fixture::fileHash(fixture::doc(*w).workingPath()) != before;
    if (outcome == QLatin1String("runs")) {
        QVERIFY(fixture::doc(*w).undoPicture() != 0);          // the step's snapshot was taken
        // Vraicoul is the one row allowed to leave the file as it was.
        QVERIFY(changed || item == QLatin1String("Vraicoul")); // a 24-bit copy of a 24-bit one
        QCOMPARE(w->Text1->textColour(), shell::colours::darkBlue);
        // The status line ends with seven spaces, "C: " and the new label.
        QVERIFY(w->Text1->text().endsWith(QStringLiteral("       C: ") + labelAfter));
    } else {
        QVERIFY(!changed);
        // Frame1 may be visible only in rows where the outcome is the panel.
        QVERIFY(!fixture::operations(*w).panels.Frame1->isVisibleTo(w.form) ||
                outcome == QLatin1String("panel"));
        if (outcome == QLatin1String("failure")) {
            QCOMPARE(w->Text1->text(), shell::failureText);
        } else {
            QVERIFY(w->Text1->text() != shell::failureText);
        }
        if (outcome == QLatin1String("panel")) {
            QVERIFY(fixture::operations(*w).panels.Frame1->isVisibleTo(w.form) ||
                    fixture::operations(*w).panels.Frame2->isVisibleTo(w.form));
            // Opening a panel takes the snapshot its sliders work from, although the file is not
            // yet written.
            QVERIFY(fixture::doc(*w).undoPicture() != 0); // the snapshot the panel works from
        } else {
            // An item that did nothing leaves the same undo handle, compared by value.
            QCOMPARE(fixture::doc(*w).undoPicture(), undoBefore);
        }
    }
}

// Each item is chosen in turn on the same window; each must write the failure text, create no
// working file and open none of the three panels.
void TestOperationMenus::nothingRunsWithoutPicture() {
    Window w; // no picture opened (init() removed an earlier case's working file)
    for (QAction* action :
         {w->menus.Adoucir, w->menus.Demiton, w->menus.Echgris, w->menus.negatif, w->menus.Vraicoul,
          w->menus.Brillance, w->menus.Deux, w->menus.Seize, w->menus.Deucen, w->menus.Autres,
          w->menus.rechan, w->menus.Zoom, w->menus.Cadix, w->menus.Horizon}) {
        driver::choose(action);
        QCOMPARE(w->Text1->text(), shell::failureText);
        QVERIFY(!QFile::exists(fixture::doc(*w).workingPath()));
        for (QWidget* frame :
             {fixture::operations(*w).panels.Frame1, fixture::operations(*w).panels.Frame2,
              fixture::operations(*w).panels.Frame3})
            QVERIFY2(!frame->isVisibleTo(w.form), qPrintable(action->objectName()));
    }
}

void TestOperationMenus::nothingRunsOnFailureText_data() {
    QTest::addColumn<QString>("item");
    for (const char* item :
         {"Adoucir", "Echgris", "Vraicoul", "Demiton", "negatif", "Deux", "Seize", "Deucen"})
        QTest::newRow(item) << item;
}

// Cadix runs first so that an undo snapshot exists and its handle can be checked for change.
void TestOperationMenus::nothingRunsOnFailureText() {
    QFETCH(QString, item);
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30, 3)));
    driver::choose(w->menus.Cadix); // something to undo
    // An outside program left a working file that cannot be read: opening the item's menu shows
    // the failure text, and the item must then do nothing at all.
    {
        // The working file is overwritten with bytes that are not a picture.
        QFile file(fixture::doc(*w).workingPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QByteArray before = fixture::fileHash(fixture::doc(*w).workingPath());
    const imaging::DibHandle undoBefore = fixture::doc(*w).undoPicture();
    QVERIFY(undoBefore != 0);
    driver::choose(*w, item);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QCOMPARE(fixture::doc(*w).undoPicture(), undoBefore);
    // The label and halftone flag keep the values they had, "d'origine" and false.
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("d'origine"));
    QCOMPARE(fixture::doc(*w).halftoneShown(), false);
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), before);
}

// Each row runs an optional item that sets a label, then an item whose write is made to fail, then
// the same item again with room to write.
void TestOperationMenus::failedCommitKeepsState_data() {
    QTest::addColumn<QString>("before"); // an item run first, or ""
    QTest::addColumn<QString>("item");   // the item whose write of the working file fails
    QTest::addColumn<QString>("label");  // the label they leave
    QTest::addColumn<QString>("labelOnSuccess");
    // Deux leaves " 2" for Vraicoul to fail on; Seize leaves " 16" for Echgris.
    QTest::newRow("Vraicoul after 2 colours") << "Deux"
                                              << "Vraicoul"
                                              << " 2"
                                              << "24 bits";
    QTest::newRow("Adoucir") << ""
                             << "Adoucir"
                             << "d'origine"
                             << "24 bits";
    QTest::newRow("Echgris") << "Seize"
                             << "Echgris"
                             << " 16"
                             << "2";
    QTest::newRow("Demiton") << ""
                             << "Demiton"
                             << "d'origine"
                             << "HT";
    QTest::newRow("Deucen") << ""
                            << "Deucen"
                            << "d'origine"
                            << " 255";
    QTest::newRow("huitbit") << ""
                             << "huitbit"
                             << "d'origine"
                             << "256";
}

void TestOperationMenus::failedCommitKeepsState() {
    QFETCH(QString, before);
    QFETCH(QString, item);
    QFETCH(QString, label);
    QFETCH(QString, labelOnSuccess);
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(64, 48, 4)));
    if (!before.isEmpty()) driver::choose(*w, before);
    // The label the first item left, checked before the failing write.
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), label);
    const QByteArray file = fixture::fileHash(fixture::doc(*w).workingPath());
    // The current picture kept for comparison after the failure and after undo.
    const QImage current = fixture::same(imaging::DIBImage(fixture::doc(*w).current()));
    {
        const fixture::FileSizeLimit diskFull(100); // not even a BMP header fits
        driver::choose(*w, item);
    }
    QCOMPARE(w->Text1->text(), shell::failureText);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), label);
    QCOMPARE(fixture::doc(*w).halftoneShown(), false);
    // The file is as it was: the failed write left no part of a picture in it.
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), file);
    // (The halftone's shrunk picture stays current until the next menu re-reads the file.)
    if (item != QLatin1String("Demiton"))
        QCOMPARE(fixture::same(imaging::DIBImage(fixture::doc(*w).current())), current);
    // Undo writes the picture from before the failed item: the same one.
    driver::choose(w->menus.defaire);
    // Undo writes back the picture from before the failed item, which is the one held before it.
    QCOMPARE(fixture::workingPicture(*w), current);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), label);
    // With room on the disk again the same item runs, from the picture the file holds.
    driver::choose(*w, item);
    // With room on the disk again the item runs and sets the label it gives on success.
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), labelOnSuccess);
    if (item == QLatin1String("negatif")) {
        QImage inverted = current;
        inverted.invertPixels();
        QCOMPARE(fixture::workingPicture(*w), inverted);
    }
    // The status line ends with "C: " and the new label.
    QVERIFY(w->Text1->text().endsWith(QStringLiteral("C: ") + labelOnSuccess));
}

void TestOperationMenus::brightnessNeverAccumulates() {
    Window w;
    const QImage picture = fixture::pattern(50, 40, 9);
    QVERIFY(w.openPicture(picture));
    // Frame1 opens with Slider1 at its rest position, 100.
    driver::choose(w->menus.Brillance);
    QVERIFY(fixture::operations(*w).panels.Frame1->isVisibleTo(w.form));
    QCOMPARE(fixture::operations(*w).panels.Slider1->value(), 100);
    // Each position works from the picture from before the panel: 110, 130 and 150 end equal to
    // one brightening at 150, not three in a row.
    driver::drag(fixture::operations(*w).panels.Slider1, {110, 130, 150});
    QCOMPARE(fixture::workingPicture(*w),
             routine(picture, [](imaging::DibHandle h) { return imaging::BrightenDIB(h, 150); }));
    // Going back down works the same way: 140 then 120 gives exactly the picture at 120.
    driver::drag(fixture::operations(*w).panels.Slider1, {140, 120});
    const QImage at120 =
        routine(picture, [](imaging::DibHandle h) { return imaging::BrightenDIB(h, 120); });
    QCOMPARE(fixture::workingPicture(*w), at120);
    // A key press is a user's move too.
    QTest::keyClick(fixture::operations(*w).panels.Slider1, Qt::Key_Right);
    QCOMPARE(fixture::workingPicture(*w),
             routine(picture, [](imaging::DibHandle h) { return imaging::BrightenDIB(h, 121); }));
    // Closing the panel keeps the level: the program's reset to 100 applies nothing.
    QTest::mouseClick(fixture::operations(*w).panels.Frame1, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!fixture::operations(*w).panels.Frame1->isVisibleTo(w.form));
    // Frame1 is closed and its slider back at 100, yet the picture stays at 121.
    QCOMPARE(fixture::operations(*w).panels.Slider1->value(), 100);
    QCOMPARE(fixture::workingPicture(*w),
             routine(picture, [](imaging::DibHandle h) { return imaging::BrightenDIB(h, 121); }));
    // Undo returns to the picture from before the panel.
    driver::choose(w->menus.defaire);
    // Undo brings back the picture from before the panel was opened, not one of the slider
    // positions.
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));
}

void TestOperationMenus::slidersSetByProgramApplyNothing() {
    Window w;
    const QImage picture = fixture::pattern(40, 30, 2);
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.Brillance);
    // The working file is written at 180 before the panel is closed.
    driver::drag(fixture::operations(*w).panels.Slider1, {180});
    const QByteArray brightened = fixture::fileHash(fixture::doc(*w).workingPath());
    // HidePanels puts every slider back to its rest position: nothing applies.
    driver::openMenu(w->menus.image);
    QCOMPARE(fixture::operations(*w).panels.Slider1->value(), 100);
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), brightened);
}

// Each row opens a slider's panel and sets the value a screen reader would set.
void TestOperationMenus::accessibilityMovesApply_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("value");
    QTest::newRow("Slider1 brightness") << "Brillance"
                                        << "Slider1" << 150;
    QTest::newRow("Slider2 colour count") << "Autres"
                                          << "Slider2" << 16;
    QTest::newRow("Slider3 resample") << "rechan"
                                      << "Slider3" << 50;
    QTest::newRow("Slider7 zoom") << "Zoom"
                                  << "Slider7" << 50;
}

void TestOperationMenus::accessibilityMovesApply() {
    QFETCH(QString, item);
    QFETCH(QString, slider);
    QFETCH(int, value);
    Window w;
    const QImage picture = fixture::pattern(40, 30, 2);
    QVERIFY(w.openPicture(picture));
    driver::choose(*w, item);
    auto* control = w->findChild<QSlider*>(slider);
    QVERIFY(control);
    // What a screen reader does: set the value through the slider's accessible interface.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible && accessible->valueInterface());
    // The accessible name is the slider's object name.
    QCOMPARE(accessible->text(QAccessible::Name), slider);
    accessible->valueInterface()->setCurrentValue(value);
    // The value is checked on the slider itself before the picture.
    QCOMPARE(control->value(), value);
    const QImage shown = fixture::workingPicture(*w);
    if (slider == QLatin1String("Slider1"))
        QCOMPARE(shown, routine(picture, [value](imaging::DibHandle h) {
                     return imaging::BrightenDIB(h, value);
                 }));
    else if (slider == QLatin1String("Slider2"))
        QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 16"));
    else
        QCOMPARE(shown.size(), QSize(20, 15));
}

void TestOperationMenus::colourCountPanel() {
    Window w;
    const QImage picture = fixture::pattern(60, 40, 4);
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.Autres);
    QVERIFY(fixture::operations(*w).panels.Frame2->isVisibleTo(w.form));
    // The colour count panel opens at 255.
    QCOMPARE(fixture::operations(*w).panels.Slider2->value(), 255);
    // A drag applies when it ends, not on the way.
    fixture::operations(*w).panels.Slider2->setSliderDown(true);
    fixture::operations(*w).panels.Slider2->setSliderPosition(16);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("d'origine"));
    fixture::operations(*w).panels.Slider2->setSliderDown(false);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 16"));
    // After a drag to 100 then 200 the label is " 200", with a space before the number.
    driver::drag(fixture::operations(*w).panels.Slider2, {100, 200});
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 200"));
    // The 200-colour reduction is made from the picture from before the panel, not from the
    // 100-colour one.
    QCOMPARE(fixture::workingPicture(*w),
             routine(picture, [](imaging::DibHandle h) { return imaging::ReduceDIB(h, 200, -1); }));
    // A key press is a whole move.
    QTest::keyClick(fixture::operations(*w).panels.Slider2, Qt::Key_PageDown);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 195"));
    // The status line has two spaces before 195: one from "C: ", one from the label.
    QVERIFY(w->Text1->text().endsWith(QStringLiteral("C:  195")));
    driver::choose(w->menus.defaire);
    // Undo goes back to before the panel, past all three moves.
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));
}

void TestOperationMenus::zoomAndResample() {
    Window w;
    const QImage picture = fixture::pattern(80, 60, 6);
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.Zoom);
    // Zoom and rechan share Frame3; each shows its own slider and its own title.
    QCOMPARE(fixture::operations(*w).panels.Frame3->title(), QStringLiteral("Zoom (10 à 200%)"));
    QVERIFY(fixture::operations(*w).panels.Slider7->isVisibleTo(w.form));
    QVERIFY(!fixture::operations(*w).panels.Slider3->isVisibleTo(w.form));
    // Actual size is kept while the zoom panel is open.
    QVERIFY(w->display.actualSizeKept());
    // Zoom: applied when the move ends, always to the picture from before the panel.
    fixture::operations(*w).panels.Slider7->setSliderDown(true);
    fixture::operations(*w).panels.Slider7->setSliderPosition(50);
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(80, 60));
    fixture::operations(*w).panels.Slider7->setSliderDown(false);
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(40, 30));
    // The drag to 150 zooms the picture from before the panel, not the 40 x 30 one.
    driver::drag(fixture::operations(*w).panels.Slider7, {150});
    QCOMPARE(fixture::workingPicture(*w),
             routine(picture, [](imaging::DibHandle h) { return imaging::ZoomDIB(h, 150, 150); }));
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));

    // Resampling: every position of the move, each from the snapshot.
    driver::choose(w->menus.rechan);
    QCOMPARE(fixture::operations(*w).panels.Frame3->title(),
             QStringLiteral("Rééchantillonnage (10 à 200%)"));
    QVERIFY(fixture::operations(*w).panels.Slider3->isVisibleTo(w.form));
    QVERIFY(!fixture::operations(*w).panels.Slider7->isVisibleTo(w.form));
    // Resampling applies at every position while held: 10 % gives 8 x 6, then 200 % gives 160 x
    // 120 from the snapshot, not from 8 x 6.
    fixture::operations(*w).panels.Slider3->setSliderDown(true);
    fixture::operations(*w).panels.Slider3->setSliderPosition(10);
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(8, 6));
    fixture::operations(*w).panels.Slider3->setSliderPosition(200);
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(160, 120));
    fixture::operations(*w).panels.Slider3->setSliderDown(false);
    // The release does not apply again: the size stays 160 x 120.
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(160, 120));
}

void TestOperationMenus::zoomKeepsFittingOff() {
    Window w; // 1024 x 768 screen
    // A 1600 x 1200 picture on the 1024 x 768 screen is fitted, stretched to the window.
    QVERIFY(w.openPicture(fixture::pattern(1600, 1200, 1)));
    QVERIFY(w->Image1->stretch());
    const QByteArray before = fixture::fileHash(fixture::doc(*w).workingPath());
    driver::choose(w->menus.Zoom); // left at 100: only the display changes, from its next refresh
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), before);
    // After the zoom panel, the next refresh, here from the turn, shows the dots one for one: 1200
    // x 1600, not stretched.
    driver::choose(w->menus.Cadix);
    QVERIFY(!w->Image1->stretch());
    QCOMPARE(w->Image1->image().size(), QSize(1200, 1600));
    driver::openThroughMenu(*w, w.appDir.filePath(QStringLiteral("photo.bmp")));
    QVERIFY(w->Image1->stretch()); // a new document fits again
}

// Rows give the opened size, the label set before the halftone and whether the 256-colour
// reduction should take place.
void TestOperationMenus::halftone_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("reduced");
    QTest::newRow("shown at its size") << QSize(200, 100) << "d'origine" << true;
    QTest::newRow("label 256 is not reduced again") << QSize(200, 100) << "256" << false;
    // With a space, " 256" is reduced like any other label; only "256" itself is not.
    QTest::newRow("label  256 is") << QSize(200, 100) << " 256" << true;
    QTest::newRow("fitted to the window") << QSize(2600, 1900) << "d'origine" << true;
}

void TestOperationMenus::halftone() {
    QFETCH(QSize, size);
    QFETCH(QString, label);
    QFETCH(bool, reduced);
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(size.width(), size.height(), 7)));
    fixture::doc(*w).setColourDepthLabel(label);
    const float scale = w->display.scale();
    // The shrink percentage comes from the display scale: a scale of 1 gives floor(26 / 1) = 26 %,
    // so 200 x 100 shrinks to 52 x 26.
    const int percent = int(std::floor(26.0f / scale));
    // The steps the halftone takes: 256 colours unless the label is exactly "256", the shrink
    // by the percentage, the halftone.
    const imaging::DibHandle opened = fixture::doc(*w).current();
    // The copy lets base be freed without touching the document's own current picture.
    const imaging::DibHandle base =
        reduced ? imaging::ReduceDIB(opened, 256, -1) : imaging::CopyDIB(opened);
    const imaging::DibHandle shrunkDib = imaging::ZoomDIB(base, percent, percent);
    const imaging::DibHandle halftoneDib = imaging::HalftoneDIB(shrunkDib);
    const QImage expected = fixture::same(imaging::DIBImage(halftoneDib));
    // The handles made here are freed; opened belongs to the document and is not.
    for (imaging::DibHandle dib : {base, shrunkDib, halftoneDib})
        imaging::DIBFree(dib);
    driver::choose(w->menus.Demiton);
    QCOMPARE(fixture::workingPicture(*w), expected);
    QCOMPARE(fixture::doc(*w).halftoneShown(), true);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("HT"));
    const QSize shrunk(size.width() * percent / 100, size.height() * percent / 100);
    const QImage result = fixture::workingPicture(*w);
    // The halftone is about four times the shrunk size each way, give or take 4: 52 x 26 gives
    // about 208 x 104.
    QVERIFY(qAbs(result.width() - 4 * shrunk.width()) <= 4);
    QVERIFY(qAbs(result.height() - 4 * shrunk.height()) <= 4);
    // The halftone is shown one dot for one pixel, not stretched to the window.
    QVERIFY(!w->Image1->stretch()); // the dots one for one
    QCOMPARE(w->Image1->image().size(), result.size());
    // A halftone of a halftone does nothing.
    const QByteArray before = fixture::fileHash(fixture::doc(*w).workingPath());
    // A second halftone leaves the file exactly as it was.
    driver::choose(w->menus.Demiton);
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), before);
    // Undo brings back the picture and its state.
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::doc(*w).halftoneShown(), false);
    // Undo brings back the label from before the halftone, with or without a space.
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), label);
}

void TestOperationMenus::negative() {
    Window w;
    const QImage picture = fixture::pattern(33, 21, 8);
    QVERIFY(w.openPicture(picture));
    // The menu is shown first, as when a user opens it, and the item is triggered while it is
    // open.
    w->menus.travail->popup(QPoint(10, 10));
    // The current handle before the negative, to show the negative replaces it.
    const imaging::DibHandle current = fixture::doc(*w).current();
    w->menus.negatif->trigger();
    w->menus.travail->hide();
    QImage inverted = fixture::same(picture);
    inverted.invertPixels();
    QCOMPARE(fixture::workingPicture(*w), inverted);
    // The current picture is the inverted one, so the 8-bit option, which does not re-read the
    // file, reduces the negative and not the picture from before.
    QVERIFY(fixture::doc(*w).current() != current);
    QCOMPARE(fixture::same(imaging::DIBImage(fixture::doc(*w).current())), inverted);
    // The status line still starts with the path of the opened file.
    QVERIFY(w->Text1->text().startsWith(fixture::doc(*w).openedPath()));
    // A second negative gives the opened picture back.
    driver::choose(w->menus.negatif);
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));
    // Undo goes back one step, to the first negative.
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w), inverted);
}

// The 8-bit option works on the current picture without re-reading the file: after a negative it
// reduces the negative (a picture of few colours keeps them exactly).
void TestOperationMenus::negativeThenEightBitOption() {
    Window w;
    // With fewer than 256 colours the 8-bit reduction keeps every one, so the result equals the
    // negative exactly.
    const QImage picture = fixture::pattern(16, 12, 8); // 192 colours
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.negatif);
    QImage inverted = fixture::same(picture);
    inverted.invertPixels();
    driver::choose(w->menus.huitbit);
    // The option writes "256" with no space.
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("256"));
    QCOMPARE(fixture::workingPicture(*w), inverted);
}

void TestOperationMenus::negativeOfPalettePicture() {
    Window w;
    // A palette picture whose colours are not symmetric around the middle of the table: inverting
    // its indices would give other colours (or indices outside the table).
    QImage picture(12, 8, QImage::Format_Indexed8);
    // Four colours, and each index 0 to 3 is used: (x + 2y) % 4 over 12 x 8.
    picture.setColorTable(
        {qRgb(200, 10, 30), qRgb(0, 128, 255), qRgb(90, 90, 90), qRgb(255, 255, 0)});
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, uint((x + 2 * y) % 4));
    QVERIFY(w.openPicture(picture, QStringLiteral("palette.bmp")));
    // The picture is opened with a palette, at 8 bits or fewer per pixel.
    QVERIFY(imaging::DIBBitsPerPixel(fixture::doc(*w).current()) <= 8);
    driver::choose(w->menus.negatif);
    QImage inverted = fixture::same(picture);
    inverted.invertPixels();
    QCOMPARE(fixture::workingPicture(*w), inverted);
}

void TestOperationMenus::colourOptions() {
    Window w;
    // Start-up ran the handler of "Conserver le Nombre de Couleurs d'Origine".
    QVERIFY(w->menus.Gardervco->isChecked());
    QVERIFY(!w->menus.huitbit->isChecked());
    const QImage picture = fixture::pattern(90, 70, 12);
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.huitbit);
    QVERIFY(w->menus.huitbit->isChecked());
    QVERIFY(!w->menus.Gardervco->isChecked());
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("256"));
    // With the 8-bit option a full colour copy of the picture is kept.
    QVERIFY(fixture::doc(*w).fullColourCopy() != 0);
    QVERIFY(w->Text1->text().endsWith(QStringLiteral("C: 256")));
    // "256" does nothing after the 8-bit option.
    const QByteArray reducedFile = fixture::fileHash(fixture::doc(*w).workingPath());
    // Deucen does nothing on "256": the hash is unchanged.
    driver::choose(w->menus.Deucen);
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), reducedFile);
    // Undo after the option goes back to the last operation's snapshot, not before the option.
    driver::choose(w->menus.Cadix);
    driver::choose(w->menus.Gardervco);
    QVERIFY(w->menus.Gardervco->isChecked());
    QVERIFY(!w->menus.huitbit->isChecked());
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("d'origine"));
    // Going back to the original colours writes the picture as it was opened: not turned, full
    // colours.
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture)); // unrotated, opened colours
    driver::choose(w->menus.defaire); // back to before the rotation, not to before the option
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(90, 70));
    // The label comes back to "256" with the picture from before the turn.
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("256"));
    // An option chosen again runs again; without a picture it only moves the check marks.
    Window empty;
    driver::choose(empty->menus.huitbit);
    QVERIFY(empty->menus.huitbit->isChecked());
    QVERIFY(!empty->menus.Gardervco->isChecked());
    // Without a picture there is no full colour copy, and no status text is shown.
    QCOMPARE(fixture::doc(*empty).fullColourCopy(), 0);
    QVERIFY(empty->Text1->isHidden()); // nothing ran
}

void TestOperationMenus::openingWithEightBitOption() {
    Window w;
    // The option is chosen before any picture is opened.
    driver::choose(w->menus.huitbit);
    const QString path = w.appDir.filePath(QStringLiteral("colours.bmp"));
    QVERIFY(fixture::pattern(70, 50, 13).save(path, "BMP"));
    driver::openThroughMenu(*w, path);
    // Opening with the option gives " 256", with a space, unlike the "256" the option writes on an
    // open picture.
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 256"));
    QVERIFY(w->Text1->text().endsWith(QStringLiteral("C:  256")));
    QVERIFY(fixture::doc(*w).fullColourCopy() != 0);
    // The full colour copy equals the file as Qt reads it.
    QCOMPARE(fixture::same(imaging::DIBImage(fixture::doc(*w).fullColourCopy())),
             fixture::same(QImage(path)));
    QVERIFY(imaging::DIBBitsPerPixel(fixture::doc(*w).current()) <= 8);
    // " 256" is not "256": the 256 item reduces to 255.
    driver::choose(w->menus.Deucen);
    // " 256" is not "256", so Deucen runs and reduces to 255.
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 255"));
}

QTEST_MAIN(TestOperationMenus)
#include "tst_operation_menus.moc"
