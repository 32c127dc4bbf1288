// The working-file protocol through a real window: menu openings, commit, failure, undo and the
// release of images no field names any more.
#include "../support/window_fixture.h"

#include "document/operation.h"
#include "platform/twips_placement.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QTimer>
#include <QtTest>

using imaging::DibHandle;
using shell::MainWindow;

namespace {

bool alive(DibHandle dib) {
    return !imaging::DIBImage(dib).isNull();
}
QImage pixels(DibHandle dib) {
    return fixture::same(imaging::DIBImage(dib));
}

// One operation as the operation menus run it: busy, snapshot, routine, commit with the label
// (and the halftone flag, when given).
void operate(MainWindow& f, DibHandle (*routine)(DibHandle), const QString& label,
             std::optional<bool> halftone = {}) {
    document::Run(
        fixture::doc(f),
        {.routine = routine, .result = {.colourDepthLabel = label, .halftoneShown = halftone}});
}

DibHandle mirror(DibHandle dib) {
    return imaging::MirrorDIB(dib, -1);
}
DibHandle rotate(DibHandle dib) {
    return imaging::RotateDIB(dib, 90);
}
DibHandle failing(DibHandle) {
    return 0;
}

void showAllPanels(MainWindow& f) {
    for (QWidget* frame : fixture::panelFrames(f))
        frame->show();
    if (fixture::doc(f).pictureShown()) fixture::compose(f).exchange.begin();
    fixture::documentPart(f).converterWatch.start();
}

bool panelsHidden(MainWindow& f) {
    return fixture::operations(f).panels.Frame1->isHidden() &&
           fixture::operations(f).panels.Frame2->isHidden() &&
           fixture::operations(f).panels.Frame3->isHidden() &&
           fixture::compose(f).colourPanel.Frame4->isHidden() &&
           fixture::compose(f).mergePanel.Frame6->isHidden() &&
           !fixture::doc(f).refresher().isActive() && !fixture::compose(f).exchange.isWatching() &&
           !fixture::documentPart(f).converterWatch.isActive();
}

} // namespace

class TestWorkingFile : public QObject {
    Q_OBJECT
private slots:
    void operationMenusWithoutDocument_data();
    void operationMenusWithoutDocument();
    void optionsAndSaveMenus();
    void openMenuKeepsClipboard();
    void openingMenuReadsWorkingFile();
    void commit();
    void commitFailures();
    void undoTwice();
    void undoWithNothingToUndo();
    void undoAfterFailure();
    void imagesReleasedWhenUnnamed();
    void resetDocument();
};

void TestWorkingFile::operationMenusWithoutDocument_data() {
    QTest::addColumn<QString>("menu");
    QTest::newRow("Editer") << "Edition";
    QTest::newRow("Afficher") << "afficher";
    QTest::newRow("Image") << "image";
    QTest::newRow("Couleurs") << "travail";
}

void TestWorkingFile::operationMenusWithoutDocument() {
    QFETCH(QString, menu);
    fixture::Window w;
    MainWindow& f = *w;
    showAllPanels(f);
    emit f.findChild<QMenu*>(menu)->aboutToShow();
    QVERIFY(panelsHidden(f));
    QCOMPARE(f.Text1->text(), QStringLiteral("Exécution imposible"));
    QCOMPARE(f.Text1->textColour(), shell::colours::darkRed);
    QVERIFY(!f.Text1->isHidden());
    QCOMPARE(fixture::doc(f).current(), 0);
    QVERIFY(f.status.failureShown());
}

void TestWorkingFile::optionsAndSaveMenus() {
    fixture::Window w;
    MainWindow& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30)));
    const QString status = f.Text1->text();

    // "Options": panels hidden and timers stopped; image and status line untouched.
    showAllPanels(f);
    const DibHandle before = fixture::doc(f).current();
    emit f.menus.options->aboutToShow();
    QVERIFY(panelsHidden(f));
    QCOMPARE(fixture::doc(f).current(), before);
    QCOMPARE(f.Text1->text(), status);

    // "Sauvegarder": the working file read again, the panels and timers left as they are.
    showAllPanels(f);
    emit f.menus.Sauvegarde->aboutToShow();
    QVERIFY(!fixture::operations(f).panels.Frame2->isHidden());
    QVERIFY(fixture::documentPart(f).converterWatch.isActive());
    QVERIFY(fixture::doc(f).current() != before);
    QCOMPARE(pixels(fixture::doc(f).current()), fixture::pattern(40, 30));
}

void TestWorkingFile::openMenuKeepsClipboard() {
    // Opening "Ouvrir" hides the panels and stops the timers; what the user copied stays on the
    // clipboard (the converter watch takes only what comes after its start).
    fixture::Window w;
    MainWindow& f = *w;
    QGuiApplication::clipboard()->setImage(fixture::pattern(4, 4));
    showAllPanels(f);
    emit f.menus.Ouvrir->aboutToShow();
    QVERIFY(panelsHidden(f));
    QCOMPARE(fixture::same(QGuiApplication::clipboard()->image()), fixture::pattern(4, 4));
    QVERIFY(f.Text1->isHidden());
}

void TestWorkingFile::openingMenuReadsWorkingFile() {
    fixture::Window w;
    MainWindow& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30)));
    // An outside program changes the working file; a failure is on the status line.
    const QImage changed = fixture::pattern(25, 35, 9);
    QVERIFY(changed.save(fixture::doc(f).workingPath(), "BMP"));
    f.status.showFailure();
    fixture::doc(f).refresher().start();
    emit f.menus.image->aboutToShow();
    QCOMPARE(pixels(fixture::doc(f).current()), changed);
    QCOMPARE(f.Text1->text(), QString());
    QVERIFY(f.Text1->isHidden());
    QVERIFY(!fixture::doc(f).refresher().isActive());
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Idle);

    // Any other text stays.
    f.status.set(QStringLiteral("Presse-papier spécial"), shell::colours::olive);
    f.Text1->show();
    emit f.menus.travail->aboutToShow();
    QCOMPARE(f.Text1->text(), QStringLiteral("Presse-papier spécial"));

    // An unreadable working file: failure, no current image.
    QFile::remove(fixture::doc(f).workingPath());
    emit f.menus.afficher->aboutToShow();
    QVERIFY(f.status.failureShown());
    QCOMPARE(fixture::doc(f).current(), 0);
}

void TestWorkingFile::commit() {
    fixture::Window w;
    MainWindow& f = *w;
    const QImage picture = fixture::pattern(40, 30);
    QVERIFY(w.openPicture(picture));
    operate(f, mirror, QStringLiteral("24 bits"));
    const QImage mirrored = picture.mirrored(true, false);
    QCOMPARE(pixels(fixture::doc(f).current()), mirrored);
    QCOMPARE(fixture::workingPicture(f), mirrored);
    QCOMPARE(fixture::same(f.Image1->image()), mirrored);
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: 24 bits")));
    QCOMPARE(f.Text1->textColour(), shell::colours::darkBlue);
    QCOMPARE(fixture::doc(f).lastWriteResult(), qint16(1));
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(fixture::doc(f).undoColourDepthLabel(), QStringLiteral("d'origine"));
}

void TestWorkingFile::commitFailures() {
    fixture::Window w;
    MainWindow& f = *w;
    const QImage picture = fixture::pattern(40, 30);
    QVERIFY(w.openPicture(picture));
    const DibHandle before = fixture::doc(f).current();

    // The routine fails.
    operate(f, failing, QStringLiteral("2"));
    QVERIFY(f.status.failureShown());
    QCOMPARE(f.Text1->textColour(), shell::colours::darkRed);
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(fixture::doc(f).current(), before);
    QCOMPARE(fixture::doc(f).undoPicture(), before);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("d'origine"));
    QCOMPARE(fixture::workingPicture(f), picture);

    // The working file cannot be written (a full disk): the current image and the display stay.
    f.status.set(QString(), shell::colours::darkBlue);
    {
        const fixture::FileSizeLimit full(1000);
        operate(f, rotate, QStringLiteral("24 bits"));
    }
    QVERIFY(f.status.failureShown());
    QCOMPARE(fixture::doc(f).lastWriteResult(), qint16(0));
    QCOMPARE(fixture::doc(f).current(), before);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("d'origine"));
    QVERIFY(alive(before));
    QCOMPARE(f.Image1->image().size(), QSize(40, 30));
    QCOMPARE(fixture::workingPicture(f), picture);
}

void TestWorkingFile::undoTwice() {
    fixture::Window w;
    MainWindow& f = *w;
    const QImage picture = fixture::pattern(40, 30);
    QVERIFY(w.openPicture(picture, "chat.bmp"));
    operate(f, mirror, QStringLiteral("24 bits"), true);
    const QImage afterFirst = picture.mirrored(true, false);
    fixture::doc(f).setLoadPath(QStringLiteral("second"));
    operate(f, rotate, QStringLiteral("HT"));

    for (int time = 1; time <= 2; ++time) {
        f.menus.defaire->trigger();
        QCOMPARE(pixels(fixture::doc(f).current()), afterFirst);
        QCOMPARE(fixture::workingPicture(f), afterFirst);
        QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("24 bits"));
        QVERIFY(fixture::doc(f).halftoneShown());
        QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: 24 bits")));
        QCOMPARE(fixture::doc(f).undoLoadPath(), QString());
    }
    // The first undo brought back the path before the second operation; the second empties it.
    QCOMPARE(fixture::doc(f).loadPath(), QString());
    QVERIFY(fixture::doc(f).undoPicture() != 0);
}

void TestWorkingFile::undoWithNothingToUndo() {
    fixture::Window w;
    MainWindow& f = *w;
    f.menus.defaire->trigger(); // no document at all
    QVERIFY(f.status.failureShown());

    QVERIFY(w.openPicture(fixture::pattern(10, 10)));
    QCOMPARE(fixture::doc(f).undoPicture(), 0);
    f.menus.defaire->trigger();
    QVERIFY(f.status.failureShown());
    QCOMPARE(fixture::workingPicture(f), fixture::pattern(10, 10));
}

void TestWorkingFile::undoAfterFailure() {
    fixture::Window w;
    MainWindow& f = *w;
    const QImage picture = fixture::pattern(40, 30);
    QVERIFY(w.openPicture(picture));
    operate(f, failing, QStringLiteral("2"));
    // In the failure state undo does nothing at all.
    QVERIFY(picture.save(fixture::doc(f).workingPath() + ".other.bmp", "BMP"));
    f.menus.defaire->trigger();
    QVERIFY(f.status.failureShown());
    // Once an operation menu has cleared it, undo rewrites the unchanged image the snapshot named.
    emit f.menus.Edition->aboutToShow();
    QVERIFY(!f.status.failureShown());
    f.menus.defaire->trigger();
    QVERIFY(!f.status.failureShown());
    QCOMPARE(fixture::workingPicture(f), picture);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("d'origine"));
}

void TestWorkingFile::imagesReleasedWhenUnnamed() {
    fixture::Window w;
    MainWindow& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30)));
    const DibHandle opened = fixture::doc(f).current();
    operate(f, mirror, QStringLiteral("24 bits"));
    const DibHandle first = fixture::doc(f).current();
    QVERIFY(alive(opened)); // the undo snapshot names it
    operate(f, rotate, QStringLiteral("24 bits"));
    const DibHandle second = fixture::doc(f).current();
    QVERIFY(!alive(opened)); // no field names it any more
    QVERIFY(alive(first));   // undoDib
    QCOMPARE(fixture::doc(f).undoPicture(), first);

    // Reloading replaces currentDib; the image it replaced is named by nothing any more.
    emit f.menus.image->aboutToShow();
    const DibHandle reloaded = fixture::doc(f).current();
    QVERIFY(reloaded != second);
    QVERIFY(!alive(second));
    emit f.menus.image->aboutToShow();
    QVERIFY(!alive(reloaded));

    // Undo: currentDib and undoDib name one image; the next operation keeps it for undo.
    f.menus.defaire->trigger();
    QCOMPARE(fixture::doc(f).current(), first);
    const DibHandle third = fixture::doc(f).current();
    operate(f, mirror, QStringLiteral("24 bits"));
    QVERIFY(alive(first));
    QCOMPARE(fixture::doc(f).undoPicture(), third);
}

void TestWorkingFile::resetDocument() {
    fixture::Window w;
    MainWindow& f = *w;
    // A picture larger than the window: fitted, with a scale of its own.
    QVERIFY(w.openPicture(fixture::pattern(2000, 1500)));
    QVERIFY(f.display.scale() > 1);
    operate(f, mirror, QStringLiteral("HT"), true);
    const DibHandle current = fixture::doc(f).current();
    const DibHandle undo = fixture::doc(f).undoPicture();
    fixture::doc(f).keepFullColourCopy(imaging::CopyDIB(current));
    const DibHandle copy = fixture::doc(f).fullColourCopy();
    f.display.keepActualSize();
    fixture::compose(f).selection.state = compose::ClipState::SecondCorner;
    fixture::compose(f).mergePanel.session.state = compose::MergeState::Placing;

    fixture::doc(f).reset();
    QVERIFY(!alive(current) && !alive(undo) && !alive(copy));
    QCOMPARE(fixture::doc(f).current(), 0);
    QCOMPARE(fixture::doc(f).undoPicture(), 0);
    QCOMPARE(fixture::doc(f).fullColourCopy(), 0);
    QVERIFY(!f.display.actualSizeKept());
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Idle);
    QVERIFY(!fixture::doc(f).halftoneShown());
    QCOMPARE(f.display.scale(), 1.f);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("d'origine"));
    QVERIFY(f.Image1->isHidden());
    QVERIFY(f.Text1->isHidden());
    QCOMPARE(f.Text1->text(), QString());
    QCOMPARE(platform::twipsPlace(*f.Image1).size(),
             QSizeF(f.layout.widthTwips - 50, f.layout.heightTwips - 50));
    // Undo in the new document never brings back an image of the previous one.
    f.menus.defaire->trigger();
    QVERIFY(f.status.failureShown());
}

QTEST_MAIN(TestWorkingFile)
#include "tst_working_file.moc"
