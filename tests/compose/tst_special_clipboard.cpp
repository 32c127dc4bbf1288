// The special clipboard through a real window and its menus: showing, copying, cutting,
// inserting at a right-click on the view and emptying the clip file, its kept labels, what a
// failure leaves behind, and the clip's life across documents and shut-down.
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"
#include "view_clicks.h"

#include "compose/special_clipboard.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QFile>
#include <QMenu>

using clicks::rightClick;
using fixture::Window;
using imaging::DibHandle;
using shell::MainWindow;
namespace colours = shell::colours;

namespace {

// The status text Fusclip shows while it waits for the insertion point; insertion compares against
// it.
const QString insertPrompt = QStringLiteral(
    "Cliquez à droite sur le coin supérieur gauche de l'endroit où insérer le Clip.");

// The window's clip file, used to read the clip, hash it and check whether it exists.
QString clipPath(const MainWindow& f) {
    return compose::SpecialClipboardPath(fixture::doc(f));
}

// Reads the clip file and passes it through fixture::same for comparisons; a missing file gives a
// null QImage.
QImage clip(const MainWindow& f) {
    return fixture::same(QImage(clipPath(f)));
}

// What an insertion gives: the picture reduced to 255 colours as the "256" item reduces it
// (when `reduced`), with the clip laid on it at the point.
QImage inserted(const QImage& picture, const QImage& clipPicture, QPoint at, bool reduced) {
    // The expected result is built with the same imaging calls the window's insertion is checked
    // against, starting from the given picture.
    const DibHandle base = imaging::DIBFromImage(picture);
    // When not reduced, CopyDIB still gives a separate handle, so the loop below frees four
    // distinct handles.
    const DibHandle under = reduced ? imaging::ReduceDIB(base, 255, -1) : imaging::CopyDIB(base);
    const DibHandle overlay = imaging::DIBFromImage(clipPicture);
    const DibHandle merged = imaging::MergeDIB(under, overlay, at.x(), at.y());
    // fixture::same is applied before the loop frees `merged`.
    const QImage result = fixture::same(imaging::DIBImage(merged));
    for (DibHandle dib : {base, under, overlay, merged})
        imaging::DIBFree(dib);
    return result;
}

// A window shown on a 1024 x 768 screen, where pictures up to about 900 x 600 show at their size.
struct Shown : Window {
    // The form is shown because isVisible checks on Image1 and Text1 can only be true once the
    // window itself is shown.
    Shown() { form->show(); }
    // The picture as a file of the test, opened.
    bool show(const QImage& picture, const QString& name) { return openPicture(picture, name); }
};

} // namespace

class TestSpecialClipboard : public QObject {
    Q_OBJECT
private slots:
    void submenus_data();
    void submenus();
    void submenuTitles_data();
    void submenuTitles();
    void copyThenShow();
    void copyRefused_data();
    void copyRefused();
    void showAfterSelection();
    void cutPicture();
    void insertion_data();
    void insertion();
    void twoInsertionsInRow();
    void insertionKeepsA256Picture();
    void emptiedClipboard();
    void failedInsertionKeepsFileAndPictureTogether_data();
    void failedInsertionKeepsFileAndPictureTogether();
    void halftoneRefused();
    void fullDiskKeepsTheEarlierClip_data();
    void fullDiskKeepsTheEarlierClip();
    void clipLivesAcrossDocumentsUntilShutDown();
};

// Item names and captions in menu order; the trailing spaces in "Couper l'image " and "Insérer son
// contenu " belong to the captions and are compared exactly.
void TestSpecialClipboard::submenus_data() {
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("special") << "pps" << QStringList{"Visclp",  "copier",  "ImagCpb",
                                                     "Clipcpb", "Fusclip", "Viderclp"}
                             << QStringList{"Afficher son contenu", "Copier l'image",
                                            "Couper l'image ",      "Couper la sélection",
                                            "Insérer son contenu ", "Vider le presse-papier"};
    QTest::newRow("system") << "ppwin" << QStringList{"prepawin", "insppwin", "vidprepwin"}
                            << QStringList{"Afficher son contenu", "Insérer son contenu",
                                           "Vider le presse-papier"};
}

void TestSpecialClipboard::submenus() {
    QFETCH(QString, submenu);
    QFETCH(QStringList, names);
    QFETCH(QStringList, captions);
    Window w;
    auto* menu = w->findChild<QMenu*>(submenu);
    QVERIFY(menu);
    QStringList shownNames, shownCaptions;
    // Separators are actions too, so the exact lists also prove that neither submenu holds one.
    for (QAction* item : menu->actions()) {
        shownNames.append(item->objectName());
        shownCaptions.append(item->text());
    }
    QCOMPARE(shownNames, names);
    QCOMPARE(shownCaptions, captions);
}

void TestSpecialClipboard::submenuTitles_data() {
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("special") << "pps"
                             << "Presse-papier spécial" << colours::olive;
    QTest::newRow("system") << "ppwin"
                            << "Presse-papier windows" << colours::lightGrey;
}

void TestSpecialClipboard::submenuTitles() {
    QFETCH(QString, submenu);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    Shown w;
    QVERIFY(w.show(fixture::pattern(60, 40), "a.bmp"));
    auto* menu = w->findChild<QMenu*>(submenu);
    // Edition is opened first each time so the status line holds another text before the submenu
    // opens; visibility is set after it, so only the submenu's opening is checked against it.
    for (bool visible : {true, false}) {
        driver::openMenu(w->menus.Edition);
        w->Text1->setVisible(visible);
        driver::openMenu(menu);
        QCOMPARE(w->Text1->text(), text);
        QCOMPARE(w->Text1->textColour(), colour);
        QCOMPARE(w->Text1->isVisible(), visible); // its visibility does not change
    }
}

void TestSpecialClipboard::copyThenShow() {
    Shown w;
    MainWindow& f = *w;
    const QImage a = fixture::pattern(60, 40, 1);
    QVERIFY(w.show(a, "a.bmp"));
    const QString aPath = fixture::doc(f).loadPath();
    driver::choose(f.menus.Seize); // the label the picture has when copied: " 16"
    // Taken after "Seize" has changed the current picture, so it is what "Copier l'image" writes
    // to the clip.
    const QImage copied = fixture::currentPicture(f);
    driver::choose(f.menus.copier);
    QCOMPARE(clip(f), copied);
    QCOMPARE(f.Text1->text(), QStringLiteral("Presse-papier spécial")); // the submenu's, no other
    QCOMPARE(fixture::compose(f).specialClipboard.keptColourDepthLabel, QStringLiteral(" 16"));
    QCOMPARE(fixture::compose(f).specialClipboard.keptLoadPath, aPath);

    // Another picture opened: the clip stays, and comes back with its own labels.
    QVERIFY(w.show(fixture::pattern(90, 70, 2), "b.bmp"));
    // The opened path of b is kept to check that the status line names b, while the load path
    // comes back as a's.
    const QString bPath = fixture::doc(f).openedPath();
    driver::choose(f.menus.Visclp);
    QCOMPARE(fixture::workingPicture(f), copied);
    QCOMPARE(fixture::currentPicture(f), copied);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral(" 16"));
    QCOMPARE(fixture::doc(f).loadPath(), aPath);
    // The 60 x 40 clip reads "40 x 60": height first, then width.
    QVERIFY(f.Text1->text().startsWith(bPath + QStringLiteral("        40 x 60 ")));
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C:  16")));
    // Showing the clip leaves nothing to undo, which is why the undo just below fails.
    QCOMPARE(fixture::doc(f).undoPicture(), 0);
    // Nothing to undo.
    driver::choose(f.menus.defaire);
    QCOMPARE(f.Text1->text(), shell::failureText);
}

void TestSpecialClipboard::copyRefused_data() {
    QTest::addColumn<bool>("pictureShown");
    QTest::newRow("failure text on the status line") << true;
    QTest::newRow("no picture shown") << false;
}

void TestSpecialClipboard::copyRefused() {
    QFETCH(bool, pictureShown);
    Shown w;
    MainWindow& f = *w;
    QVERIFY(w.show(fixture::pattern(30, 20, 1), "a.bmp"));
    driver::choose(f.menus.copier);
    // The clip's hash and kept path from a's copy; the end of the test compares against them to
    // show the refused copy wrote nothing.
    const QByteArray earlier = fixture::fileHash(clipPath(f));
    const QString keptPath = fixture::compose(f).specialClipboard.keptLoadPath;
    QVERIFY(w.show(fixture::pattern(50, 30, 2), "b.bmp"));
    if (pictureShown) {
        // Opening the submenu replaces a failure text with its title, so only an item chosen
        // without the menus (through the accessibility layer, say) meets one.
        f.status.showFailure();
        // trigger runs the item without opening its submenu, so the failure text set just before
        // is still there when the item runs.
        f.menus.copier->trigger();
        QCOMPARE(f.Text1->text(), shell::failureText);
    } else {
        // A cancelled open leaves the window empty.
        driver::openThroughMenu(f, QString());
        QVERIFY(f.Image1->isHidden());
        driver::choose(f.menus.copier);
    }
    QCOMPARE(fixture::fileHash(clipPath(f)), earlier);
    QCOMPARE(fixture::compose(f).specialClipboard.keptLoadPath, keptPath);
}

// From (10, 10) to (40, 30) the cut is a 30 x 20 piece labelled "24 bits"; showing the clip over b
// brings back both.
void TestSpecialClipboard::showAfterSelection() {
    Shown w;
    MainWindow& f = *w;
    QVERIFY(w.show(fixture::pattern(120, 90, 3), "a.bmp"));
    driver::choose(f.menus.Clipcpb);
    rightClick(f, QPointF(10, 10));
    rightClick(f, QPointF(40, 30));
    const QImage piece = fixture::currentPicture(f);
    QVERIFY(w.show(fixture::pattern(50, 50, 4), "b.bmp"));
    driver::choose(f.menus.Visclp);
    QCOMPARE(fixture::workingPicture(f), piece);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("24 bits"));
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: 24 bits")));
}

void TestSpecialClipboard::cutPicture() {
    Shown w;
    MainWindow& f = *w;
    const QImage picture = fixture::pattern(70, 50, 5);
    QVERIFY(w.show(picture, "a.bmp"));
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    // "Couper l'image " hides the view and clears its picture; the clip file gets the whole
    // picture with the label "d'origine".
    driver::choose(f.menus.ImagCpb);
    QVERIFY(f.Image1->isHidden());
    QVERIFY(f.Image1->fullPicture().isNull());
    QCOMPARE(clip(f), picture);
    QCOMPARE(fixture::compose(f).specialClipboard.keptColourDepthLabel,
             QStringLiteral("d'origine"));
    // Only taken off the screen: the working file and the current picture stay.
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::currentPicture(f), picture);
    // With no picture shown the operation menus report the failure ...
    driver::openMenu(f.menus.Edition);
    QCOMPARE(f.Text1->text(), shell::failureText);
    // ... until "Afficher son contenu" brings the picture back.
    driver::choose(f.menus.Visclp);
    QVERIFY(f.Image1->isVisible());
    QCOMPARE(fixture::same(f.Image1->image()), picture);
    QCOMPARE(fixture::currentPicture(f), picture);
}

// At (85, 62) a 25 x 15 clip reaches 110 and 77, past the 100 x 70 picture; the expected result
// from MergeDIB decides what is kept. Halves round even, as for selection corners.
void TestSpecialClipboard::insertion_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("at (10, 20)") << QPointF(10, 20) << QPoint(10, 20);
    QTest::newRow("past the right and bottom edges") << QPointF(85, 62) << QPoint(85, 62);
    QTest::newRow("halves go even") << QPointF(10.5, 11.5) << QPoint(10, 12);
}

void TestSpecialClipboard::insertion() {
    QFETCH(QPointF, at);
    QFETCH(QPoint, corner);
    Shown w;
    MainWindow& f = *w;
    // The clip is made by opening its own picture and copying it; b is opened afterwards as the
    // target.
    const QImage clipPicture = fixture::pattern(25, 15, 7);
    QVERIFY(w.show(clipPicture, "clip.bmp"));
    driver::choose(f.menus.copier);
    const QImage picture = fixture::pattern(100, 70, 8);
    QVERIFY(w.show(picture, "b.bmp"));

    driver::choose(f.menus.Fusclip);
    QCOMPARE(f.Text1->text(), insertPrompt);
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QVERIFY(f.Text1->isVisible());
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::InsertionPoint);
    QCOMPARE(f.cursor().shape(), Qt::UpArrowCursor);
    clicks::click(f, at, Qt::LeftButton); // only the right button counts
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::InsertionPoint);

    rightClick(f, at);
    // b's label is "d'origine", not "256", so the expected picture is reduced first.
    const QImage expected = inserted(picture, clipPicture, corner, true);
    QCOMPARE(fixture::workingPicture(f), expected);
    QCOMPARE(fixture::currentPicture(f), expected);
    // The rounded insertion point is kept in clipLeft and clipTop, the same fields the rectangle
    // selection uses.
    QCOMPARE(QPoint(fixture::compose(f).selection.clipLeft, fixture::compose(f).selection.clipTop),
             corner);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("24 bits"));
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: 24 bits")));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    // After an insertion the pointer goes back to the plain arrow.
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    // Undo gives back the picture from before the reduction to 255 colours.
    driver::choose(f.menus.defaire);
    QCOMPARE(fixture::workingPicture(f), picture);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("d'origine"));
}

void TestSpecialClipboard::twoInsertionsInRow() {
    Shown w;
    MainWindow& f = *w;
    const QImage clipPicture = fixture::pattern(20, 20, 9);
    QVERIFY(w.show(clipPicture, "clip.bmp"));
    driver::choose(f.menus.copier);
    QVERIFY(w.show(fixture::pattern(80, 60, 10), "b.bmp"));
    driver::choose(f.menus.Fusclip);
    // Taken once Fusclip is chosen, so it is the current picture the first insertion merges into.
    const QImage before = fixture::currentPicture(f);
    rightClick(f, QPointF(5, 5));
    const QImage first = inserted(before, clipPicture, QPoint(5, 5), true);
    QCOMPARE(fixture::workingPicture(f), first);
    // The label is "24 bits" now, so the second insertion reduces again first.
    driver::choose(f.menus.Fusclip);
    rightClick(f, QPointF(50, 30));
    // The second expected result starts from the first, so the two insertions are checked
    // together.
    QCOMPARE(fixture::workingPicture(f), inserted(first, clipPicture, QPoint(50, 30), true));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
}

void TestSpecialClipboard::insertionKeepsA256Picture() {
    Shown w;
    MainWindow& f = *w;
    const QImage clipPicture = fixture::pattern(20, 10, 11);
    QVERIFY(w.show(clipPicture, "clip.bmp"));
    driver::choose(f.menus.copier);
    QVERIFY(w.show(fixture::pattern(80, 60, 12), "b.bmp"));
    driver::choose(f.menus.huitbit); // the 8-bit option: label "256"
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("256"));
    const QImage shown256 = fixture::currentPicture(f);
    driver::choose(f.menus.Fusclip);
    rightClick(f, QPointF(30, 40));
    // With the label "256" the expected picture is merged without reducing it again.
    QCOMPARE(fixture::workingPicture(f), inserted(shown256, clipPicture, QPoint(30, 40), false));
}

void TestSpecialClipboard::emptiedClipboard() {
    Shown w;
    MainWindow& f = *w;
    QVERIFY(w.show(fixture::pattern(40, 30, 1), "a.bmp"));
    driver::choose(f.menus.copier);
    driver::choose(f.menus.Viderclp);
    // Emptying removes the clip file and resets the kept label to "d'origine".
    QVERIFY(!QFile::exists(clipPath(f)));
    QCOMPARE(f.Text1->text(), QStringLiteral("Presse-papier spécial")); // left by the opening
    QCOMPARE(fixture::compose(f).specialClipboard.keptColourDepthLabel,
             QStringLiteral("d'origine"));
    driver::choose(f.menus.Viderclp); // again, on an empty clipboard: nothing
    QVERIFY(!QFile::exists(clipPath(f)));

    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    // Showing an empty clip fails, leaves the working file alone and, unlike "Couper l'image ",
    // leaves the view visible.
    driver::choose(f.menus.Visclp);
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QVERIFY(f.Image1->isVisible());

    driver::choose(f.menus.Fusclip);
    // An insertion with no clip file fails at the click; the state stays InsertionPoint and the
    // current picture still matches the working file.
    rightClick(f, QPointF(3, 3));
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::InsertionPoint);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::currentPicture(f), fixture::workingPicture(f));
}

void TestSpecialClipboard::failedInsertionKeepsFileAndPictureTogether_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("clip that cannot be read") << "unreadable";
    QTest::newRow("merge with no current picture") << "no current";
}

void TestSpecialClipboard::failedInsertionKeepsFileAndPictureTogether() {
    QFETCH(QString, how);
    Shown w;
    MainWindow& f = *w;
    const QImage picture = fixture::pattern(60, 40, 2);
    QVERIFY(w.show(fixture::pattern(10, 10, 1), "clip.bmp"));
    driver::choose(f.menus.copier);
    QVERIFY(w.show(picture, "b.bmp"));
    driver::choose(f.menus.Fusclip);
    if (how == "unreadable") {
        // The clip file is overwritten with text that is not a picture after Fusclip is chosen, so
        // only the click meets the damage.
        QFile file(clipPath(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BM but not a bitmap");
    } else {
        // The working file could not be read when a menu opened: no current picture to merge
        // into, while the view still shows one.
        fixture::doc(f).setCurrent(0);
    }
    // The hash is taken after the damage and before the click, so it covers exactly what the
    // failed insertion might have written.
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    rightClick(f, QPointF(5, 5));
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::InsertionPoint);
    // The working file still holds the picture the view shows.
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::workingPicture(f), picture);
    QCOMPARE(fixture::same(f.Image1->fullPicture()), picture);
    // The current picture is only checked for the unreadable row, since the other row set it to 0
    // on purpose.
    if (how == "unreadable") QCOMPARE(fixture::currentPicture(f), picture);
}

void TestSpecialClipboard::halftoneRefused() {
    Shown w;
    MainWindow& f = *w;
    QVERIFY(w.show(fixture::pattern(30, 30, 1), "clip.bmp"));
    driver::choose(f.menus.copier);
    QVERIFY(w.show(fixture::pattern(40, 30, 2), "b.bmp"));
    driver::choose(f.menus.Demiton);
    // The halftone view is on; both clip items below must then fail without touching the working
    // file.
    QCOMPARE(fixture::doc(f).halftoneShown(), true);
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    driver::choose(f.menus.Visclp);
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    // Edition is opened between the two items, so the failure checked after Fusclip is not just
    // the text Visclp left.
    driver::openMenu(f.menus.Edition);
    driver::choose(f.menus.Fusclip);
    QCOMPARE(f.Text1->text(), shell::failureText);
    // The refused insertion does not wait for a click: the state stays Idle.
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
}

// Each row names an item run under the size limit; the insertion row chooses Fusclip before the
// limit, so only the click runs under it.
void TestSpecialClipboard::fullDiskKeepsTheEarlierClip_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("Copier l'image") << "copier";
    QTest::newRow("Couper l'image ") << "ImagCpb";
    QTest::newRow("insertion") << "insertion";
    QTest::newRow("Afficher son contenu") << "Visclp";
}

void TestSpecialClipboard::fullDiskKeepsTheEarlierClip() {
    QFETCH(QString, item);
    Shown w;
    MainWindow& f = *w;
    QVERIFY(w.show(fixture::pattern(20, 20, 1), "clip.bmp"));
    driver::choose(f.menus.copier);
    const QByteArray earlier = fixture::fileHash(clipPath(f));
    const QString keptPath = fixture::compose(f).specialClipboard.keptLoadPath;
    const QImage picture = fixture::pattern(120, 90, 2);
    QVERIFY(w.show(picture, "b.bmp"));
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    if (item == "insertion") driver::choose(f.menus.Fusclip);
    {
        const fixture::FileSizeLimit full(1000); // less than any picture of the test
        if (item == "insertion")
            rightClick(f, QPointF(7, 8));
        else
            driver::choose(f, item);
    }
    QCOMPARE(f.Text1->text(), shell::failureText);
    // The earlier clip's file and kept path are unchanged, whichever item failed.
    QCOMPARE(fixture::fileHash(clipPath(f)), earlier);
    QCOMPARE(fixture::compose(f).specialClipboard.keptLoadPath, keptPath);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::currentPicture(f), picture);
    // The picture stays on the screen: it was not taken to a clip that does not exist.
    QVERIFY(f.Image1->isVisible());
    QCOMPARE(fixture::same(f.Image1->fullPicture()), picture);
    if (item == "insertion") {
        QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::InsertionPoint);
        rightClick(f, QPointF(7, 8)); // with room again, the next click inserts
        QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    }
}

void TestSpecialClipboard::clipLivesAcrossDocumentsUntilShutDown() {
    Shown w;
    MainWindow& f = *w;
    QVERIFY(w.show(fixture::pattern(20, 20, 1), "a.bmp"));
    driver::choose(f.menus.copier);
    driver::choose(f.menus.Fusclip);
    // a.bmp is opened again through the menu while an insertion is pending.
    driver::openThroughMenu(f, w.appDir.filePath(QStringLiteral("a.bmp")));
    QVERIFY(f.Image1->isVisible());
    QCOMPARE(fixture::compose(f).selection.state,
             compose::ClipState::Idle); // a new document ends a pending insertion
    // The clip file outlives the new document.
    QVERIFY(QFile::exists(clipPath(f)));
    // The path is taken before close, so the check afterwards does not ask the closed window for
    // it.
    const QString path = clipPath(f);
    f.close();
    // Closing the window removes the clip file.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestSpecialClipboard)
#include "tst_special_clipboard.moc"
