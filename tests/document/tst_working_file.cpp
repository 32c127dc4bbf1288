// The working-file protocol through a real window: menu openings, commit, failure, undo and the
// release of images no field names any more.
#include "../shell/window_fixture.h"

#include "platform/twips_placement.h"
#include "shell/controls.h"
#include "shell/hide_panels.h"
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
using shell::Form1;

namespace {

bool alive(DibHandle dib) {
    return !imaging::DIBImage(dib).isNull();
}
QImage pixels(DibHandle dib) {
    return fixture::same(imaging::DIBImage(dib));
}

// One operation as the operation menus run it: busy, snapshot, routine, commit with the label.
template <typename Routine> void operate(Form1& f, Routine routine, const QString& label) {
    shell::ShowBusy(f);
    document::TakeUndoSnapshot(f);
    document::AssignDib(f, f.state.resultDib, routine(f.program.currentDib));
    document::CommitResult(f, {.colourDepthLabel = label});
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

void showAllPanels(Form1& f) {
    for (QWidget* frame : {static_cast<QWidget*>(f.Frame1), static_cast<QWidget*>(f.Frame2),
                           static_cast<QWidget*>(f.Frame3), static_cast<QWidget*>(f.Frame4),
                           static_cast<QWidget*>(f.Frame6)})
        frame->show();
    f.Timer2->start();
    f.Timer3->start();
}

bool panelsHidden(Form1& f) {
    return f.Frame1->isHidden() && f.Frame2->isHidden() && f.Frame3->isHidden() &&
           f.Frame4->isHidden() && f.Frame6->isHidden() && !f.Timer1->isActive() &&
           !f.Timer2->isActive() && !f.Timer3->isActive();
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
    Form1& f = *w;
    showAllPanels(f);
    emit f.findChild<QMenu*>(menu)->aboutToShow();
    QVERIFY(panelsHidden(f));
    QCOMPARE(f.Text1->text(), QStringLiteral("Exécution imposible"));
    QCOMPARE(f.Text1->textColour(), shell::colours::darkRed);
    QVERIFY(!f.Text1->isHidden());
    QCOMPARE(f.program.currentDib, 0);
    QVERIFY(shell::FailureShown(f));
}

void TestWorkingFile::optionsAndSaveMenus() {
    fixture::Window w;
    Form1& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30)));
    const QString status = f.Text1->text();

    // "Options": panels hidden and timers stopped; image and status line untouched.
    showAllPanels(f);
    const DibHandle before = f.program.currentDib;
    emit f.menus.options->aboutToShow();
    QVERIFY(panelsHidden(f));
    QCOMPARE(f.program.currentDib, before);
    QCOMPARE(f.Text1->text(), status);

    // "Sauvegarder": the working file read again, the panels and timers left as they are.
    showAllPanels(f);
    emit f.menus.Sauvegarde->aboutToShow();
    QVERIFY(!f.Frame2->isHidden());
    QVERIFY(f.Timer3->isActive());
    QVERIFY(f.program.currentDib != before);
    QCOMPARE(pixels(f.program.currentDib), fixture::pattern(40, 30));
}

void TestWorkingFile::openMenuKeepsClipboard() {
    // Opening "Ouvrir" hides the panels and stops the timers; what the user copied stays on the
    // clipboard (the converter watch takes only what comes after its start).
    fixture::Window w;
    Form1& f = *w;
    QGuiApplication::clipboard()->setImage(fixture::pattern(4, 4));
    showAllPanels(f);
    emit f.menus.Ouvrir->aboutToShow();
    QVERIFY(panelsHidden(f));
    QCOMPARE(fixture::same(QGuiApplication::clipboard()->image()), fixture::pattern(4, 4));
    QVERIFY(f.Text1->isHidden());
}

void TestWorkingFile::openingMenuReadsWorkingFile() {
    fixture::Window w;
    Form1& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30)));
    // An outside program changes the working file; a failure is on the status line.
    const QImage changed = fixture::pattern(25, 35, 9);
    QVERIFY(changed.save(f.program.workingPath, "BMP"));
    shell::ShowFailure(f);
    f.Timer1->start();
    emit f.menus.image->aboutToShow();
    QCOMPARE(pixels(f.program.currentDib), changed);
    QCOMPARE(f.Text1->text(), QString());
    QVERIFY(f.Text1->isHidden());
    QVERIFY(!f.Timer1->isActive());
    QCOMPARE(f.state.mergeState, qint16(0));

    // Any other text stays.
    shell::SetStatus(f, QStringLiteral("Presse-papier spécial"), shell::colours::olive);
    f.Text1->show();
    emit f.menus.travail->aboutToShow();
    QCOMPARE(f.Text1->text(), QStringLiteral("Presse-papier spécial"));

    // An unreadable working file: failure, no current image.
    QFile::remove(f.program.workingPath);
    emit f.menus.afficher->aboutToShow();
    QVERIFY(shell::FailureShown(f));
    QCOMPARE(f.program.currentDib, 0);
}

void TestWorkingFile::commit() {
    fixture::Window w;
    Form1& f = *w;
    const QImage picture = fixture::pattern(40, 30);
    QVERIFY(w.openPicture(picture));
    operate(f, mirror, QStringLiteral("24 bits"));
    const QImage mirrored = picture.mirrored(true, false);
    QCOMPARE(f.program.currentDib, f.state.resultDib);
    QCOMPARE(pixels(f.program.currentDib), mirrored);
    QCOMPARE(fixture::workingPicture(f), mirrored);
    QCOMPARE(fixture::same(f.Image1->image()), mirrored);
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: 24 bits")));
    QCOMPARE(f.Text1->textColour(), shell::colours::darkBlue);
    QCOMPARE(f.state.lastWriteResult, qint16(1));
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.state.undoColourDepthLabel, QStringLiteral("d'origine"));
}

void TestWorkingFile::commitFailures() {
    fixture::Window w;
    Form1& f = *w;
    const QImage picture = fixture::pattern(40, 30);
    QVERIFY(w.openPicture(picture));
    const DibHandle before = f.program.currentDib;

    // The routine fails.
    operate(f, failing, QStringLiteral("2"));
    QVERIFY(shell::FailureShown(f));
    QCOMPARE(f.Text1->textColour(), shell::colours::darkRed);
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.program.currentDib, before);
    QCOMPARE(f.state.undoDib, before);
    QCOMPARE(f.state.colourDepthLabel, QStringLiteral("d'origine"));
    QCOMPARE(fixture::workingPicture(f), picture);

    // The working file cannot be written: the current image and the display stay.
    shell::SetStatus(f, QString(), shell::colours::darkBlue);
    const QString workingPath = f.program.workingPath;
    f.program.workingPath = w.appDir.filePath("missing-folder/tmp.bmp");
    operate(f, rotate, QStringLiteral("24 bits"));
    QVERIFY(shell::FailureShown(f));
    QCOMPARE(f.state.lastWriteResult, qint16(0));
    QCOMPARE(f.program.currentDib, before);
    QCOMPARE(f.state.colourDepthLabel, QStringLiteral("d'origine"));
    QVERIFY(alive(before));
    QCOMPARE(f.Image1->image().size(), QSize(40, 30));
    f.program.workingPath = workingPath;
}

void TestWorkingFile::undoTwice() {
    fixture::Window w;
    Form1& f = *w;
    const QImage picture = fixture::pattern(40, 30);
    QVERIFY(w.openPicture(picture, "chat.bmp"));
    operate(f, mirror, QStringLiteral("24 bits"));
    const QImage afterFirst = picture.mirrored(true, false);
    f.state.halftoneShown = 1;
    f.state.loadPath = QStringLiteral("second");
    operate(f, rotate, QStringLiteral("HT"));

    for (int time = 1; time <= 2; ++time) {
        f.menus.defaire->trigger();
        QCOMPARE(pixels(f.program.currentDib), afterFirst);
        QCOMPARE(fixture::workingPicture(f), afterFirst);
        QCOMPARE(f.state.colourDepthLabel, QStringLiteral("24 bits"));
        QCOMPARE(f.state.halftoneShown, qint16(1));
        QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: 24 bits")));
        QCOMPARE(f.state.undoLoadPath, QString());
    }
    // The first undo brought back the path before the second operation; the second empties it.
    QCOMPARE(f.state.loadPath, QString());
    QVERIFY(f.state.undoDib != 0);
}

void TestWorkingFile::undoWithNothingToUndo() {
    fixture::Window w;
    Form1& f = *w;
    f.menus.defaire->trigger(); // no document at all
    QVERIFY(shell::FailureShown(f));

    QVERIFY(w.openPicture(fixture::pattern(10, 10)));
    QCOMPARE(f.state.undoDib, 0);
    f.menus.defaire->trigger();
    QVERIFY(shell::FailureShown(f));
    QCOMPARE(fixture::workingPicture(f), fixture::pattern(10, 10));
}

void TestWorkingFile::undoAfterFailure() {
    fixture::Window w;
    Form1& f = *w;
    const QImage picture = fixture::pattern(40, 30);
    QVERIFY(w.openPicture(picture));
    operate(f, failing, QStringLiteral("2"));
    // In the failure state undo does nothing at all.
    QVERIFY(picture.save(f.program.workingPath + ".other.bmp", "BMP"));
    f.menus.defaire->trigger();
    QVERIFY(shell::FailureShown(f));
    // Once an operation menu has cleared it, undo rewrites the unchanged image the snapshot named.
    emit f.menus.Edition->aboutToShow();
    QVERIFY(!shell::FailureShown(f));
    f.menus.defaire->trigger();
    QVERIFY(!shell::FailureShown(f));
    QCOMPARE(fixture::workingPicture(f), picture);
    QCOMPARE(f.state.colourDepthLabel, QStringLiteral("d'origine"));
}

void TestWorkingFile::imagesReleasedWhenUnnamed() {
    fixture::Window w;
    Form1& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30)));
    const DibHandle opened = f.program.currentDib;
    operate(f, mirror, QStringLiteral("24 bits"));
    const DibHandle first = f.program.currentDib;
    QVERIFY(alive(opened)); // the undo snapshot names it
    operate(f, rotate, QStringLiteral("24 bits"));
    const DibHandle second = f.program.currentDib;
    QVERIFY(!alive(opened)); // no field names it any more
    QVERIFY(alive(first));   // undoDib
    QCOMPARE(f.state.undoDib, first);

    // Reloading replaces currentDib; resultDib still names the image it replaced.
    emit f.menus.image->aboutToShow();
    const DibHandle reloaded = f.program.currentDib;
    QVERIFY(reloaded != second);
    QVERIFY(alive(second));
    QCOMPARE(f.state.resultDib, second);
    emit f.menus.image->aboutToShow();
    QVERIFY(!alive(reloaded)); // replaced and named by no field
    QVERIFY(alive(second));

    // Undo: currentDib and undoDib name one image; the next operation keeps it for undo.
    f.menus.defaire->trigger();
    QCOMPARE(f.program.currentDib, first);
    operate(f, mirror, QStringLiteral("24 bits"));
    QVERIFY(!alive(second));
    QVERIFY(alive(first));
    QCOMPARE(f.state.undoDib, first);
}

void TestWorkingFile::resetDocument() {
    fixture::Window w;
    Form1& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30)));
    operate(f, mirror, QStringLiteral("HT"));
    const DibHandle current = f.program.currentDib;
    const DibHandle undo = f.state.undoDib;
    f.state.fullColourDib = imaging::CopyDIB(current);
    const DibHandle copy = f.state.fullColourDib;
    f.state.zoomPanelOpen = 1;
    f.state.clipState = 2;
    f.state.mergeState = -1;
    f.state.halftoneShown = 1;
    f.state.displayScale = 3;

    document::ResetDocument(f);
    QVERIFY(!alive(current) && !alive(undo) && !alive(copy));
    QCOMPARE(f.program.currentDib, 0);
    QCOMPARE(f.state.resultDib, 0);
    QCOMPARE(f.state.undoDib, 0);
    QCOMPARE(f.state.fullColourDib, 0);
    QCOMPARE(f.state.zoomPanelOpen, qint16(0));
    QCOMPARE(f.state.clipState, qint16(0));
    QCOMPARE(f.state.mergeState, qint16(0));
    QCOMPARE(f.state.halftoneShown, qint16(0));
    QCOMPARE(f.state.displayScale, 1.f);
    QCOMPARE(f.state.colourDepthLabel, QStringLiteral("d'origine"));
    QVERIFY(f.Image1->isHidden());
    QVERIFY(f.Text1->isHidden());
    QCOMPARE(f.Text1->text(), QString());
    QCOMPARE(platform::twipsPlace(*f.Image1).size(),
             QSizeF(f.windowWidthTwips - 50, f.windowHeightTwips - 50));
    // Undo in the new document never brings back an image of the previous one.
    f.menus.defaire->trigger();
    QVERIFY(shell::FailureShown(f));
}

QTEST_MAIN(TestWorkingFile)
#include "tst_working_file.moc"
