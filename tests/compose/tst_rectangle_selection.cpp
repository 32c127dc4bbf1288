// The rectangle selection through a real window: "Couper la sélection" chosen from its menu,
// right-clicks sent to the image view at chosen pixels (halves of a pixel included), the texts,
// colours and pointers on the way, the cut of the working file as it lies on disk and its undo.
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"
#include "view_clicks.h"

#include "compose/special_clipboard.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

using clicks::rightClick;
using fixture::Window;
using shell::MainWindow;
namespace colours = shell::colours;

namespace {

const QString prompt = QStringLiteral("Cliquez à droite sur le coin supérieur gauche du Clip.");
const QString refused = QStringLiteral("Le second point doit être à droite et en bas du premier!");

// A window showing a 200 x 150 picture at its own size, the selection started from the menu.
struct Selecting : Window {
    // The 200 x 150 pattern with seed 4 that the window opens by default; tests compare the
    // working file against copies of it, so it must be exactly the picture that was opened.
    QImage picture = fixture::pattern(200, 150, 4);
    // tpp goes to fixture::screen with a 1024 x 768 screen; firstCorner varies it between 12 and
    // 15 to show that the same view pixels give the same corner under both.
    explicit Selecting(float tpp = 15, const QImage& shown = {})
        : Window(fixture::screen(1024, 768, tpp)) {
        // A null `shown` keeps the default pattern; otherwise `picture` is replaced before
        // opening, so every later `w.picture.copy(...)` compares against what is really on screen.
        if (!shown.isNull()) picture = shown;
        // Removing the clip file before anything is opened means the checks that the clip file
        // does not exist after a failure see only what this window wrote.
        QFile::remove(
            compose::SpecialClipboardPath(fixture::doc(*form))); // left by an earlier window
        form->show();
        QVERIFY(openPicture(picture));
        // Choosing "Couper la sélection" leaves the selection in FirstCorner, the state every test
        // in this class starts from.
        driver::choose(form->menus.Clipcpb);
    }
};

} // namespace

// Each slot builds its own Selecting window, so a selection state or pending corner never carries
// over from one test or data row to the next.
class TestRectangleSelection : public QObject {
    Q_OBJECT
private slots:
    void startsFromTheMenu();
    void firstCorner_data();
    void firstCorner();
    void otherButtonsIgnored();
    void secondPointChecked_data();
    void secondPointChecked();
    void cutAndUndo();
    void cutIsTrueColour();
    void cornerPendingAcrossMenus();
    void viewPixelsOfAFittedPicture();
    void failedCutChangesNothing_data();
    void failedCutChangesNothing();
    void clipThatCannotBeWritten();
};

// Checks the state the menu item sets up, then that choosing it a second time, once a first corner
// is taken, drops that corner.
void TestRectangleSelection::startsFromTheMenu() {
    Selecting w;
    MainWindow& f = *w;
    QCOMPARE(f.Text1->text(), prompt);
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QVERIFY(f.Text1->isVisible());
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::FirstCorner);
    QCOMPARE(f.cursor().shape(), Qt::UpArrowCursor);
    // Given again while the second corner is awaited, it starts over.
    rightClick(f, QPointF(5, 5));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
    // The reset needs no further click: choosing the item again takes the state back to
    // FirstCorner and puts the prompt back on the status line.
    driver::choose(f.menus.Clipcpb);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::FirstCorner);
    QCOMPARE(f.Text1->text(), prompt);
}

// Each row gives a tpp, a click position in view pixels, the pixel corner it must round to, and
// the full status text. The head ends in a space and the number is written with its own leading
// space, so "gauche:" is followed by two spaces, as in cutAndUndo.
void TestRectangleSelection::firstCorner_data() {
    QTest::addColumn<float>("tpp");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("Coordonnées du coin haut gauche: ");
    // The tail starts with seven spaces and is joined straight after the second number, so the
    // whole line is compared exactly.
    const QString tail = QStringLiteral("       Cliquez à droite le coin inférieur droit du Clip.");
    // 157.5 twips / 15 = 10.5 goes down to 10, 172.5 / 15 = 11.5 up to 12: halves go even.
    QTest::newRow("15 tpp, 157.5 and 172.5 twips")
        << 15.0f << QPointF(10.5, 11.5) << QPoint(10, 12) << head + " 10 x 12" + tail;
    // At 12 tpp the same view point is 126 and 138 twips, which is again 10.5 and 11.5 pixels; it
    // gives (10, 12) just as at 15 tpp, so the rounding does not depend on tpp.
    QTest::newRow("12 tpp, halves")
        << 12.0f << QPointF(10.5, 11.5) << QPoint(10, 12) << head + " 10 x 12" + tail;
    // Away from halves the ordinary nearest rounding holds: 3.4 goes down to 3 and 6.6 up to 7.
    QTest::newRow("12 tpp, below and above a half")
        << 12.0f << QPointF(3.4, 6.6) << QPoint(3, 7) << head + " 3 x 7" + tail;
    QTest::newRow("15 tpp, whole pixels")
        << 15.0f << QPointF(40, 30) << QPoint(40, 30) << head + " 40 x 30" + tail;
    // The origin pixel is a valid first corner; nothing refuses a zero coordinate.
    QTest::newRow("corner pixel") << 15.0f << QPointF(0, 0) << QPoint(0, 0)
                                  << head + " 0 x 0" + tail;
}

void TestRectangleSelection::firstCorner() {
    QFETCH(float, tpp);
    QFETCH(QPointF, at);
    QFETCH(QPoint, corner);
    QFETCH(QString, text);
    Selecting w(tpp);
    MainWindow& f = *w;
    // The click is in view pixels; the resulting corner is read back from the selection's clipLeft
    // and clipTop rather than from the status text.
    rightClick(f, at);
    QCOMPARE(QPoint(fixture::compose(f).selection.clipLeft, fixture::compose(f).selection.clipTop),
             corner);
    QCOMPARE(f.Text1->text(), text);
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QVERIFY(f.Text1->isVisible());
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
    // The up-arrow pointer stays on while the second corner is awaited; it only goes back to the
    // default after a refusal or a cut.
    QCOMPARE(f.cursor().shape(), Qt::UpArrowCursor);
}

// Left and middle clicks are tried in both selection states; neither state changes, and neither
// does the status text or the working file.
void TestRectangleSelection::otherButtonsIgnored() {
    Selecting w;
    MainWindow& f = *w;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton})
        clicks::click(f, QPointF(30, 40), button);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::FirstCorner);
    QCOMPARE(f.Text1->text(), prompt);
    rightClick(f, QPointF(30, 40));
    // Taken after the first corner so the check after the second round of left and middle clicks
    // proves that they left the corner's text in place.
    const QString firstText = f.Text1->text();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton})
        clicks::click(f, QPointF(90, 100), button);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
    QCOMPARE(f.Text1->text(), firstText);
    // The working file still equals the opened picture: no click here reached the cut.
    QCOMPARE(fixture::workingPicture(f), w.picture);
}

// Rows of second points checked against a first corner at (20, 30); `accepted` says whether the
// point gets past the right-and-below check.
void TestRectangleSelection::secondPointChecked_data() {
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<bool>("accepted");
    // The first corner is at (20, 30).
    QTest::newRow("one pixel left, far below") << QPointF(19, 140) << false;
    QTest::newRow("one pixel above, far right") << QPointF(190, 29) << false;
    QTest::newRow("left and above") << QPointF(5, 5) << false;
    // 19.5 - 20 = -0.5 rounds to 0: no pixel left of the first.
    QTest::newRow("half a pixel left") << QPointF(19.5, 60) << true;
    QTest::newRow("same column") << QPointF(20, 60) << true;
    QTest::newRow("same row") << QPointF(60, 30) << true;
    QTest::newRow("right and below") << QPointF(60, 70) << true;
}

void TestRectangleSelection::secondPointChecked() {
    QFETCH(QPointF, second);
    QFETCH(bool, accepted);
    Selecting w;
    MainWindow& f = *w;
    rightClick(f, QPointF(20, 30));
    // File hash, current picture and undo picture are taken between the two clicks, so a refusal
    // can be shown to touch none of them.
    const QByteArray before = fixture::fileHash(fixture::doc(f).workingPath());
    const imaging::DibHandle currentBefore = fixture::doc(f).current();
    const imaging::DibHandle undoBefore = fixture::doc(f).undoPicture();
    rightClick(f, second);
    if (accepted) {
        // Taken on to the cut: a rectangle of no width or height is the library's to refuse.
        QVERIFY(f.Text1->text() != refused);
        // An accepted point moves the former current picture into undo; this holds for the
        // zero-width and zero-height rows too, because the snapshot is taken before the cut is
        // tried.
        QCOMPARE(fixture::doc(f).undoPicture(), currentBefore);
        return;
    }
    QCOMPARE(f.Text1->text(), refused);
    QCOMPARE(f.Text1->textColour(), colours::darkRed);
    // After a refusal the pointer goes back to the default while the state stays SecondCorner.
    QVERIFY(clicks::defaultPointer(f));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
    // The first corner is kept, so the next click is still measured from (20, 30).
    QCOMPARE(fixture::compose(f).selection.clipLeft, 20);
    QCOMPARE(fixture::compose(f).selection.clipTop, 30);
    QCOMPARE(fixture::doc(f).current(), currentBefore);
    QCOMPARE(fixture::doc(f).undoPicture(), undoBefore);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), before);
    QVERIFY(!QFile::exists(compose::SpecialClipboardPath(fixture::doc(f))));
    // The next right-click is the second corner again.
    rightClick(f, QPointF(60, 70));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    // From (20, 30) to (60, 70) the cut is 40 wide and 40 high.
    QCOMPARE(fixture::workingPicture(f), w.picture.copy(20, 30, 40, 40));
}

void TestRectangleSelection::cutAndUndo() {
    Selecting w;
    MainWindow& f = *w;
    const QString opened = fixture::doc(f).openedPath();
    rightClick(f, QPointF(10, 20));
    // The record starts after the first click, so it holds only the texts shown during the cut:
    // the busy text in dark red, then the corner with width 60 - 10 = 50 and height 50 - 20 = 30
    // in dark cyan.
    clicks::StatusRecord status(f);
    rightClick(f, QPointF(60, 50));

    QVERIFY(status.saw(shell::busyText, colours::darkRed));
    QVERIFY(status.saw(QStringLiteral("Coordonnées du coin haut gauche:  10 x 20     Largeur:  50  "
                                      "Hauteur:  30"),
                       colours::darkCyan));
    const QImage piece = w.picture.copy(10, 20, 50, 30);
    QCOMPARE(fixture::workingPicture(f), piece);
    QCOMPARE(fixture::currentPicture(f), piece);
    QCOMPARE(fixture::same(f.Image1->fullPicture()), piece);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("24 bits"));
    // The final status line gives the height before the width, so the 50 x 30 piece reads "30 x
    // 50" after the opened path and eight spaces.
    QVERIFY(f.Text1->text().startsWith(opened + QStringLiteral("        30 x 50 ")));
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: 24 bits")));
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    QVERIFY(clicks::defaultPointer(f));
    // The piece is the special clipboard's clip, with its labels.
    QCOMPARE(fixture::same(QImage(compose::SpecialClipboardPath(fixture::doc(f)))), piece);
    QCOMPARE(fixture::compose(f).specialClipboard.keptColourDepthLabel, QStringLiteral("24 bits"));
    QCOMPARE(fixture::compose(f).specialClipboard.keptLoadPath, fixture::doc(f).loadPath());
    // A right-click now does nothing.
    const QByteArray after = fixture::fileHash(fixture::doc(f).workingPath());
    // With the state Idle, a right-click is not taken as a corner; the working file's hash shows
    // nothing was written.
    rightClick(f, QPointF(2, 2));
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), after);

    // Undo restores the whole picture and the label it had when opened, "d'origine".
    driver::choose(f.menus.defaire);
    QCOMPARE(fixture::workingPicture(f), w.picture);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("d'origine"));
}

void TestRectangleSelection::cutIsTrueColour() {
    // A 16-colour picture: the working file holds 4 bits per pixel, the cut 24.
    QImage palette(80, 60, QImage::Format_Indexed8);
    palette.setColorCount(16);
    for (int k = 0; k < 16; ++k)
        palette.setColor(k, qRgb(k * 16, 255 - k * 8, (k * 77) % 256));
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 0; x < palette.width(); ++x)
            palette.setPixel(x, y, uint((x / 5 + y / 7) % 16));
    Selecting w(15, palette);
    MainWindow& f = *w;
    // The opened picture is below 24 bits per pixel, so the 24 checked after the cut comes from
    // the cut itself.
    QVERIFY(imaging::DIBBitsPerPixel(fixture::doc(f).current()) < 24);
    rightClick(f, QPointF(5, 6));
    // From (5, 6) to (45, 36) the cut is 40 x 30.
    rightClick(f, QPointF(45, 36));
    QCOMPARE(imaging::DIBBitsPerPixel(fixture::doc(f).current()), 24);
    QCOMPARE(fixture::workingPicture(f), fixture::same(palette.copy(5, 6, 40, 30)));
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("24 bits"));
}

void TestRectangleSelection::cornerPendingAcrossMenus() {
    Selecting w;
    MainWindow& f = *w;
    rightClick(f, QPointF(15, 25));
    // None of the six menus drops the pending corner; the click that follows still completes the
    // cut.
    for (QMenu* menu : {f.menus.Edition, f.menus.image, f.menus.travail, f.menus.afficher,
                        f.menus.options, f.menus.Sauvegarde})
        driver::openMenu(menu);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
    rightClick(f, QPointF(35, 55));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    // From (15, 25) to (35, 55) the cut is 20 wide and 30 high.
    QCOMPARE(fixture::workingPicture(f), w.picture.copy(15, 25, 20, 30));
}

void TestRectangleSelection::viewPixelsOfAFittedPicture() {
    // A picture larger than the window is shown reduced; the clicks count pixels of the view,
    // which are taken as pixel numbers of the whole picture.
    Selecting w(15, fixture::pattern(1800, 1300, 6));
    MainWindow& f = *w;
    // A scale above 1.9 means the view shows about half the picture's pixels per side.
    QVERIFY(f.display.scale() > 1.9f);
    QVERIFY(f.Image1->stretch());
    rightClick(f, QPointF(40, 30));
    // The corner is 40, not about 80: the view pixel is used as it is, with no account of the
    // scale.
    QCOMPARE(fixture::compose(f).selection.clipLeft, 40);
    QCOMPARE(fixture::compose(f).selection.clipTop, 30);
    rightClick(f, QPointF(100, 70));
    // From (40, 30) to (100, 70) the cut is 60 x 40 pixels of the full picture.
    QCOMPARE(fixture::workingPicture(f), w.picture.copy(40, 30, 60, 40));
}

// Four ways the cut can fail once both corners are given: a zero rectangle, one outside the 200 x
// 150 picture, a working file that is not a picture, and a write that runs out of room.
void TestRectangleSelection::failedCutChangesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("rectangle of no size") << "empty";
    QTest::newRow("rectangle outside the picture") << "outside";
    QTest::newRow("working file unreadable") << "unreadable";
    QTest::newRow("disk full") << "full";
}

void TestRectangleSelection::failedCutChangesNothing() {
    QFETCH(QString, how);
    Selecting w;
    MainWindow& f = *w;
    QPointF first(20, 30), second(60, 70);
    if (how == "empty") second = first;
    if (how == "outside") first = QPointF(300, 200), second = QPointF(320, 220);
    // The working file is overwritten before the first click, so the cut has to read the damaged
    // file.
    if (how == "unreadable") {
        QFile file(fixture::doc(f).workingPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    rightClick(f, first);
    // The hash is taken after any damage, so the check below compares against what is actually on
    // disk.
    const QByteArray before = fixture::fileHash(fixture::doc(f).workingPath());
    const imaging::DibHandle currentBefore = fixture::doc(f).current();
    {
        // The size limit applies only to the "full" row and only while the second click runs; it
        // is released at the end of the block, before the checks.
        std::unique_ptr<fixture::FileSizeLimit> full;
        if (how == "full") full = std::make_unique<fixture::FileSizeLimit>(1000);
        rightClick(f, second);
    }
    QCOMPARE(f.Text1->text(), shell::failureText);
    // The state stays SecondCorner after the failure, so the next right-click is taken as a new
    // second corner.
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
    QCOMPARE(fixture::doc(f).current(), currentBefore);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), before);
    // The view still shows the whole opened picture, whatever was done to the working file.
    QCOMPARE(fixture::same(f.Image1->fullPicture()), w.picture);
    QVERIFY(!QFile::exists(compose::SpecialClipboardPath(fixture::doc(f))));
    QVERIFY(fixture::compose(f).specialClipboard.keptColourDepthLabel.isEmpty());
    // The snapshot was taken: once the failure is cleared, undo writes the same picture again.
    QCOMPARE(fixture::doc(f).undoPicture(), currentBefore);
}

void TestRectangleSelection::clipThatCannotBeWritten() {
    Selecting w;
    MainWindow& f = *w;
    // An earlier clip with its labels, then a folder where the clip file goes.
    rightClick(f, QPointF(0, 0));
    rightClick(f, QPointF(100, 100));
    const QString keptLabel = fixture::compose(f).specialClipboard.keptColourDepthLabel;
    driver::choose(f.menus.defaire);
    // A different load path is set so that a later write of the kept load path would show as
    // "elsewhere.bmp".
    fixture::doc(f).setLoadPath(QStringLiteral("elsewhere.bmp"));
    QVERIFY(QFile::remove(compose::SpecialClipboardPath(fixture::doc(f))));
    // A folder at the clip file's path makes the clip write fail while the working file can still
    // be written.
    QVERIFY(QDir().mkdir(compose::SpecialClipboardPath(fixture::doc(f))));
    // The guard removes the folder when the test returns, which also happens when a check fails
    // partway.
    const auto removeFolder =
        qScopeGuard([&f] { QDir().rmdir(compose::SpecialClipboardPath(fixture::doc(f))); });
    // The selection is started again, since the first cut left the state Idle.
    driver::choose(f.menus.Clipcpb);
    rightClick(f, QPointF(10, 20));
    rightClick(f, QPointF(60, 50));
    // The cut stands; the status line says that the clip is missing.
    QCOMPARE(fixture::workingPicture(f), w.picture.copy(10, 20, 50, 30));
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("24 bits"));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    QCOMPARE(f.Text1->text(), shell::failureText);
    QVERIFY(clicks::defaultPointer(f));
    // The kept label and load path are the ones from the first clip: a clip that could not be
    // written does not change them.
    QCOMPARE(fixture::compose(f).specialClipboard.keptColourDepthLabel, keptLabel);
    QVERIFY(fixture::compose(f).specialClipboard.keptLoadPath != QStringLiteral("elsewhere.bmp"));
}

QTEST_MAIN(TestRectangleSelection)
#include "tst_rectangle_selection.moc"
