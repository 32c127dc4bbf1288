// Printing through a real CUPS queue: the printer set-up dialog chooses the test's cups-pdf queue,
// "Imprimer" sends the page through the scheduler, and the PDF file the queue writes is read back
// with poppler's tools. Skipped, saying why, where the scheduler cannot be started.
#include "../support/pdf_pages.h"
#include "cups_queue.h"

#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "output/print_progress.h"
#include "shell/controls.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

using fixture::Window;

namespace {

constexpr double halfMillimetreInPoints = 72.0 / 25.4 / 2;
constexpr double halfMillimetreInInches = 1.0 / 25.4 / 2;

QImage printable(int width, int height) {
    QImage picture = fixture::pattern(width, height, 9);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (qGray(picture.pixel(x, y)) > 200 || x < 3 || y < 3 || x >= width - 3 ||
                y >= height - 3)
                picture.setPixel(x, y, qRgb(20, 40, 160));
    return picture;
}

int shownForm2(Window& w) {
    int shown = 0;
    for (output::PrintProgressWindow* form2 : w->findChildren<output::PrintProgressWindow*>())
        shown += form2->isHidden() ? 0 : 1;
    return shown;
}

// Runs the printer set-up and picks `printer` in its list of printers, then OK (accept) or
// Cancel.
void setUpPrinter(Window& w, const QString& printer, bool accept) {
    QTimer::singleShot(0, w.form, [printer, accept] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        QVERIFY(printers);
        const int index = printers->findText(printer);
        if (index >= 0) printers->setCurrentIndex(index);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    driver::choose(w->menus.Inimpr);
}

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT
    cups::TestQueue queue;
    QString unavailable; // why the queue could not be set up

private slots:
    void initTestCase() {
        QString why;
        if (!queue.start(why))
            unavailable = why;
        else if (!pdf::toolsInstalled())
            unavailable = QStringLiteral("poppler-utils (pdfinfo, pdfimages, pdftoppm) missing");
    }
    void init() {
        if (!unavailable.isEmpty()) QSKIP(qPrintable("no CUPS queue: " + unavailable));
        QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp")));
    }
    void cleanupTestCase() { queue.stop(); }
    void setUpChoosesTheQueue();
    void printsOnePageAtNaturalSize();
    void printingTwiceGivesTwoDocuments();
    void stoppedQueuePrintsNothing();
    void removedQueuePrintsNothing();
    void bigPhotoSendsOnlyWhatLiesOnThePage();
};

// The queue chosen in the dialog is the printer the window keeps; a cancelled dialog keeps it too,
// whatever was picked in it.
void TestPrintCups::setUpChoosesTheQueue() {
    Window w;
    setUpPrinter(w, queue.name, true);
    QCOMPARE(w->CommonDialog2->printer().printerName(), queue.name);
    setUpPrinter(w, QStringLiteral("Print to File (PDF)"), false);
    QCOMPARE(w->CommonDialog2->printer().printerName(), queue.name);
    QCOMPARE(w->CommonDialog2->printer().outputFormat(), QPrinter::NativeFormat);
}

// One page: the picture at 6 2/3 x 5 inches, its corner at the printable area's corner (the
// queue's own margins) plus 5 twips; Form2 shown while the page went out.
void TestPrintCups::printsOnePageAtNaturalSize() {
    Window w;
    QVERIFY(w.openPicture(printable(640, 480)));
    setUpPrinter(w, queue.name, true);
    const QStringList before = queue.pdfFiles();
    driver::choose(w->menus.Impression);
    QVERIFY(w->Text1->text() != shell::failureText);
    QCOMPARE(shownForm2(w), 1);
    QVERIFY(queue.waitForPdfFiles(int(before.size()) + 1));
    QStringList files = queue.pdfFiles();
    for (const QString& file : before)
        files.removeAll(file);
    QCOMPARE(files.size(), 1);
    const QString page = files[0];

    QCOMPARE(pdf::pageCount(page), 1);
    const QList<pdf::Image> images = pdf::images(page);
    QCOMPARE(images.size(), 1);
    QVERIFY(qAbs(images[0].widthInches() - 640 * 15 / 1440.0) < halfMillimetreInInches);
    QVERIFY(qAbs(images[0].heightInches() - 5) < halfMillimetreInInches);
    const QRectF printableArea =
        w->CommonDialog2->printer().pageLayout().paintRect(QPageLayout::Point);
    const QRectF box = pdf::markedBox(page);
    QVERIFY2(qAbs(box.left() - (printableArea.left() + 0.25)) < halfMillimetreInPoints,
             qPrintable(QStringLiteral("%1 against %2").arg(box.left()).arg(printableArea.left())));
    QVERIFY2(qAbs(box.top() - (printableArea.top() + 0.25)) < halfMillimetreInPoints,
             qPrintable(QStringLiteral("%1 against %2").arg(box.top()).arg(printableArea.top())));
    QVERIFY(qAbs(box.width() - 480) < halfMillimetreInPoints);
    QVERIFY(qAbs(box.height() - 360) < halfMillimetreInPoints);
}

void TestPrintCups::printingTwiceGivesTwoDocuments() {
    Window w;
    QVERIFY(w.openPicture(printable(100, 80)));
    setUpPrinter(w, queue.name, true);
    const qsizetype before = queue.pdfFiles().size();
    driver::choose(w->menus.Impression);
    driver::choose(w->menus.Impression);
    QCOMPARE(shownForm2(w), 1);
    QVERIFY(queue.waitForPdfFiles(int(before) + 2));
    const QStringList files = queue.pdfFiles();
    QCOMPARE(files.size(), before + 2);
    for (const QString& file : files)
        QCOMPARE(pdf::pageCount(file), 1);
}

// A stopped queue is a printer error: failureText, no job and no Form2.
void TestPrintCups::stoppedQueuePrintsNothing() {
    Window w;
    QVERIFY(w.openPicture(printable(50, 40)));
    setUpPrinter(w, queue.name, true);
    QVERIFY(queue.setEnabled(false));
    const int jobs = queue.completedJobs();
    driver::choose(w->menus.Impression);
    const QString status = w->Text1->text();
    QVERIFY(queue.setEnabled(true));
    QCOMPARE(status, shell::failureText);
    QCOMPARE(shownForm2(w), 0);
    QVERIFY(queue.waitForPdfFiles(0));
    QCOMPARE(queue.completedJobs(), jobs);
}

// The queue chosen in the set-up is gone when the user prints: failureText, no Form2.
void TestPrintCups::removedQueuePrintsNothing() {
    cups::TestQueue gone(QStringLiteral("gone"));
    QString why;
    QVERIFY2(gone.start(why), qPrintable(why));
    Window w;
    QVERIFY(w.openPicture(printable(50, 40)));
    setUpPrinter(w, gone.name, true);
    QCOMPARE(w->CommonDialog2->printer().printerName(), gone.name);
    gone.stop();
    driver::choose(w->menus.Impression);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QCOMPARE(shownForm2(w), 0);
}

// The job holds the part of a big photo that lies on the page, cut at the printable area.
void TestPrintCups::bigPhotoSendsOnlyWhatLiesOnThePage() {
    Window w;
    QVERIFY(w.openPicture(printable(3000, 2000)));
    setUpPrinter(w, queue.name, true);
    const QStringList before = queue.pdfFiles();
    driver::choose(w->menus.Impression);
    QVERIFY(w->Text1->text() != shell::failureText);
    QVERIFY(queue.waitForPdfFiles(int(before.size()) + 1));
    QStringList files = queue.pdfFiles();
    for (const QString& file : before)
        files.removeAll(file);
    QCOMPARE(files.size(), 1);
    const QRectF printableArea =
        w->CommonDialog2->printer().pageLayout().paintRect(QPageLayout::Point);
    const QList<pdf::Image> images = pdf::images(files[0]);
    QCOMPARE(images.size(), 1);
    QVERIFY(images[0].width < 3000 && images[0].height < 2000);
    QVERIFY(qAbs(images[0].widthInches() * 72 - (printableArea.width() - 0.25)) < 72.0 * 15 / 1440);
    const QRectF box = pdf::markedBox(files[0]);
    QVERIFY(qAbs(box.right() - printableArea.right()) < halfMillimetreInPoints);
    QVERIFY(qAbs(box.bottom() - printableArea.bottom()) < halfMillimetreInPoints);
}

QTEST_MAIN(TestPrintCups)
#include "tst_print_cups.moc"
