// Printing through "Fichiers" > "Imprimer" of a real window onto its printer's PDF output, read
// back with poppler's tools: the part of the picture that lies on the page, the one page that
// comes out (the picture at its natural size, its corner at the printable area's corner), the
// print-progress window Form2, the failures, and the printer set-up dialog with its cancel.
#include "../support/pdf_pages.h"

#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "output/page_part.h"
#include "output/print_progress.h"
#include "platform/fonts.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

using fixture::Window;

namespace {

constexpr double halfMillimetreInPoints = 72.0 / 25.4 / 2;
constexpr double halfMillimetreInInches = 1.0 / 25.4 / 2;

// A picture whose every pixel shows on white paper, with a pattern inside a dark frame.
QImage printable(int width, int height) {
    QImage picture = fixture::pattern(width, height, 9);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (qGray(picture.pixel(x, y)) > 200 || x < 3 || y < 3 || x >= width - 3 ||
                y >= height - 3)
                picture.setPixel(x, y, qRgb(20, 40, 160));
    return picture;
}

// The window's printer writes PDF files into the test's folder.
QPrinter& pdfPrinter(Window& w, const QString& path) {
    QPrinter& printer = w->CommonDialog2->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return printer;
}

QList<output::PrintProgressWindow*> shownForm2(Window& w) {
    QList<output::PrintProgressWindow*> shown;
    for (output::PrintProgressWindow* form2 : w->findChildren<output::PrintProgressWindow*>())
        if (!form2->isHidden()) shown.append(form2);
    return shown;
}

// Runs the printer set-up, answering its dialog with `answer` while it is shown.
void setUpPrinter(Window& w, const std::function<void(QPrintDialog&)>& answer) {
    QTimer::singleShot(0, w.form, [answer] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("CommonDialog2"));
        answer(*dialog);
    });
    driver::choose(w->menus.Inimpr);
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp"))); }
    void partOnPage_data();
    void partOnPage();
    void printsAtNaturalSize();
    void bigPictureSendsOnlyWhatLiesOnThePage();
    void printProgressWindow();
    void noticeLines_data();
    void noticeLines();
    void noticeShowsEveryWord();
    void printingAgainKeepsOneForm2();
    void nothingPrintedWithoutPicture();
    void nothingPrintedWithoutPrinter();
    void setupCancelKeepsEarlierChoice();
};

void TestPrint::partOnPage_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QSizeF>("printable"); // device pixels
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QRectF>("target");
    // 640 x 480 at 15 twips per pixel are 9600 x 7200 twips: 6 2/3 x 5 inches.
    QTest::newRow("fits") << QSize(640, 480) << 15.0 << QSizeF(9000, 12000) << 1200.0
                          << QRect(0, 0, 640, 480) << QRectF(5.0 / 1.2, 5.0 / 1.2, 8000, 6000);
    // 4800 x 6600 pixels at 600 dpi are 11520 x 15840 twips; less the offset, 767.67 and
    // 1055.67 pixels of 15 twips: 768 and 1056 pixels lie at least in part on the page.
    QTest::newRow("big photo, cut")
        << QSize(6000, 4000) << 15.0 << QSizeF(4800, 6600) << 600.0 << QRect(0, 0, 768, 1056)
        << QRectF(5.0 / 2.4, 5.0 / 2.4, 4800, 6600);
    QTest::newRow("12 twips per pixel")
        << QSize(100, 50) << 12.0 << QSizeF(3000, 3000) << 300.0 << QRect(0, 0, 100, 50)
        << QRectF(5.0 / 4.8, 5.0 / 4.8, 250, 125);
    // 1445 twips of page less 5 are exactly 96 pixels.
    QTest::newRow("exact fit") << QSize(200, 96) << 15.0 << QSizeF(1445, 1445) << 1440.0
                               << QRect(0, 0, 96, 96) << QRectF(5, 5, 1440, 1440);
    QTest::newRow("no room") << QSize(10, 10) << 15.0 << QSizeF(4, 4) << 1440.0 << QRect()
                             << QRectF();
}

void TestPrint::partOnPage() {
    QFETCH(QSize, picture);
    QFETCH(double, twipsPerPixel);
    QFETCH(QSizeF, printable);
    QFETCH(double, dpi);
    QFETCH(QRect, source);
    QFETCH(QRectF, target);
    platform::Twips twips;
    twips.perPixelX = twips.perPixelY = twipsPerPixel;
    const output::PagePart part = output::PartOnPage(picture, twips, printable, dpi, dpi);
    QCOMPARE(part.source, source);
    QCOMPARE(part.target, target);
}

// 640 x 480 pixels at 15 twips per pixel: one page with the picture 6 2/3 x 5 inches, its corner
// 5 twips from the printable area's corner. The picture and the working file stay as they were.
void TestPrint::printsAtNaturalSize() {
    if (!pdf::toolsInstalled()) QSKIP("poppler-utils (pdfinfo, pdfimages, pdftoppm) missing");
    Window w;
    QVERIFY(w.openPicture(printable(640, 480)));
    const QString path = w.appDir.filePath(QStringLiteral("page.pdf"));
    const QPrinter& printer = pdfPrinter(w, path);
    const QByteArray working = fixture::fileHash(fixture::doc(*w).workingPath());
    // Printing re-reads the working file first, which ends a failure state.
    w->Text1->setText(shell::failureText);
    driver::choose(w->menus.Impression);
    QVERIFY(w->Text1->text() != shell::failureText);
    QCOMPARE(shownForm2(w).size(), 1);
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), working);
    QCOMPARE(fixture::doc(*w).undoPicture(), 0);

    QCOMPARE(pdf::pageCount(path), 1);
    const QList<pdf::Image> images = pdf::images(path);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images[0].width, 640);
    QCOMPARE(images[0].height, 480);
    QVERIFY(qAbs(images[0].widthInches() - 640 * 15 / 1440.0) < halfMillimetreInInches);
    QVERIFY(qAbs(images[0].heightInches() - 5) < halfMillimetreInInches);

    const QRectF printableArea = printer.pageLayout().paintRect(QPageLayout::Point);
    const QRectF box = pdf::markedBox(path);
    const QPointF corner = printableArea.topLeft() + QPointF(0.25, 0.25); // 5 twips
    QVERIFY2(qAbs(box.left() - corner.x()) < halfMillimetreInPoints,
             qPrintable(QString::number(box.left())));
    QVERIFY2(qAbs(box.top() - corner.y()) < halfMillimetreInPoints,
             qPrintable(QString::number(box.top())));
    QVERIFY(qAbs(box.width() - 480) < halfMillimetreInPoints);
    QVERIFY(qAbs(box.height() - 360) < halfMillimetreInPoints);
}

// A picture far larger than the page prints cut at the printable area's edges, and only the part
// on the page goes into the print job.
void TestPrint::bigPictureSendsOnlyWhatLiesOnThePage() {
    if (!pdf::toolsInstalled()) QSKIP("poppler-utils (pdfinfo, pdfimages, pdftoppm) missing");
    Window w;
    const QImage picture = printable(3000, 2000);
    QVERIFY(w.openPicture(picture));
    const QString path = w.appDir.filePath(QStringLiteral("big.pdf"));
    const QPrinter& printer = pdfPrinter(w, path);
    driver::choose(w->menus.Impression);
    QVERIFY(w->Text1->text() != shell::failureText);

    const QRectF printableArea = printer.pageLayout().paintRect(QPageLayout::Point);
    const QSize onPage =
        output::PartOnPage(picture.size(), w->twips(), QSizeF(printer.width(), printer.height()),
                           printer.logicalDpiX(), printer.logicalDpiY())
            .source.size();
    QVERIFY(onPage.width() < 3000 && onPage.height() < 2000);
    QCOMPARE(pdf::pageCount(path), 1);
    const QList<pdf::Image> images = pdf::images(path);
    QCOMPARE(images.size(), 1);
    QCOMPARE(QSize(images[0].width, images[0].height), onPage);
    const QRectF box = pdf::markedBox(path);
    QVERIFY(qAbs(box.right() - printableArea.right()) < halfMillimetreInPoints);
    QVERIFY(qAbs(box.bottom() - printableArea.bottom()) < halfMillimetreInPoints);
    // The job holds the part on the page, not the picture: far less than the picture's pixels.
    QVERIFY(QFileInfo(path).size() < qint64(onPage.width()) * onPage.height() * 3 + 65536);
}

// Form2 as it loads: caption, size and place in twips (centred on the screen), colours, the label's
// text with its blanks, "OK" that closes and unloads it.
void TestPrint::printProgressWindow() {
    Window w(fixture::screen(1024, 768));
    QVERIFY(w.openPicture(printable(64, 48)));
    pdfPrinter(w, w.appDir.filePath(QStringLiteral("small.pdf")));
    driver::choose(w->menus.Impression);
    const QList<output::PrintProgressWindow*> shown = shownForm2(w);
    QCOMPARE(shown.size(), 1);
    output::PrintProgressWindow& form2 = *shown[0];
    QCOMPARE(form2.objectName(), QStringLiteral("Form2"));
    QCOMPARE(form2.windowTitle(), QStringLiteral(" Print"));
    QVERIFY(form2.isWindow());
    QCOMPARE(form2.windowModality(), Qt::NonModal);
    // 3015 x 1725 twips at 15 twips per pixel, centred on the screen itself (not on the main
    // window's work area, which the fixture makes 1024 x 768): left (screen - 3015) / 2 twips,
    // top (screen - 1725) / 2, to the nearest pixel with halves to even.
    QCOMPARE(form2.size(), QSize(201, 115));
    const QRect screen = form2.screen()->geometry();
    QCOMPARE(form2.pos(),
             screen.topLeft() +
                 QPoint(int(platform::roundHalfEven((screen.width() * 15.0 - 3015) / 30)),
                        int(platform::roundHalfEven((screen.height() * 15.0 - 1725) / 30))));
    QCOMPARE(form2.palette().color(QPalette::Window), QColor(0, 255, 255));
    QVERIFY(form2.font().bold());
    QCOMPARE(form2.font().pointSizeF(), 12.0);
    QCOMPARE(form2.Label1->objectName(), QStringLiteral("Label1"));
    QCOMPARE(form2.Label1->text(), QStringLiteral("                                         "
                                                  "Impression en cours            Soyez Patient"));
    QVERIFY(form2.Label1->wordWrap());
    QCOMPARE(form2.Label1->palette().color(QPalette::Window), QColor(255, 255, 0));
    QCOMPARE(form2.Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(form2.Label1->geometry(), w->twips().toPixels(120, 120, 2772, 1092));
    QCOMPARE(form2.Command1->objectName(), QStringLiteral("Command1"));
    QCOMPARE(form2.Command1->text(), QStringLiteral("OK"));
    QCOMPARE(form2.Command1->geometry(), w->twips().toPixels(960, 1320, 972, 372));

    QPointer<output::PrintProgressWindow> unloaded(&form2);
    QTest::mouseClick(form2.Command1, Qt::LeftButton);
    QVERIFY(form2.isHidden());
    QTRY_VERIFY(unloaded.isNull());
}

// The notice wraps at word boundaries: its leading blanks fill the first line, and neither
// "Impression en cours" nor "Soyez Patient" is ever cut, at the label's width or a wider one.
void TestPrint::noticeLines_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines"); // each line's words; "" for a line of blanks
    QTest::newRow("the label's 185 pixels")
        << 185 << QStringList{"", "Impression en cours", "Soyez Patient"};
    QTest::newRow("narrower than the words")
        << 120 << QStringList{"", "Impression en", "cours", "Soyez Patient"};
    QTest::newRow("all on one line") << 1000 << QStringList{"Impression en cours Soyez Patient"};
}

void TestPrint::noticeLines() {
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    const QFontMetrics metrics(platform::serifFont(12, true));
    const QStringList shown = output::NoticeLines(output::PrintProgressText(), metrics, width);
    QStringList words;
    for (const QString& line : shown) {
        QVERIFY(metrics.horizontalAdvance(line) <= width);
        words.append(line.simplified());
    }
    QCOMPARE(words, lines);
}

// On the screen: nothing of the first line is drawn, two lines of text below it, and the text
// stops short of the label's right edge, so no word is cut there. The window is a window for
// the accessibility layer, named by its caption.
void TestPrint::noticeShowsEveryWord() {
    Window w;
    QVERIFY(w.openPicture(printable(64, 48)));
    pdfPrinter(w, w.appDir.filePath(QStringLiteral("notice.pdf")));
    driver::choose(w->menus.Impression);
    const QList<output::PrintProgressWindow*> shown = shownForm2(w);
    QCOMPARE(shown.size(), 1);
    QLabel& label = *shown[0]->Label1;
    const QImage grab = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb yellow = qRgb(255, 255, 0);
    QList<bool> inkInRow;
    int rightmostInk = -1;
    for (int y = 0; y < grab.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < grab.width(); ++x)
            if (grab.pixel(x, y) != yellow) {
                ink = true;
                rightmostInk = std::max(rightmostInk, x);
            }
        inkInRow.append(ink);
    }
    int bands = 0;
    for (int y = 0; y < grab.height(); ++y)
        if (inkInRow[y] && (y == 0 || !inkInRow[y - 1])) ++bands;
    const int lineHeight = QFontMetrics(label.font()).lineSpacing();
    QCOMPARE(bands, 2);
    QVERIFY(!inkInRow.mid(0, lineHeight).contains(true));
    QVERIFY(rightmostInk < grab.width() - 2);

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown[0]);
    QVERIFY(window);
    QVERIFY(window->role() == QAccessible::Window || window->role() == QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral(" Print"));
}

// Two prints give two single-page documents and leave one Form2, brought forward; shut-down
// closes it.
void TestPrint::printingAgainKeepsOneForm2() {
    if (!pdf::toolsInstalled()) QSKIP("poppler-utils (pdfinfo, pdfimages, pdftoppm) missing");
    Window w;
    QVERIFY(w.openPicture(printable(80, 60)));
    const QString first = w.appDir.filePath(QStringLiteral("first.pdf"));
    const QString second = w.appDir.filePath(QStringLiteral("second.pdf"));
    pdfPrinter(w, first);
    driver::choose(w->menus.Impression);
    const QList<output::PrintProgressWindow*> once = shownForm2(w);
    QCOMPARE(once.size(), 1);
    pdfPrinter(w, second);
    driver::choose(w->menus.Impression);
    QCOMPARE(shownForm2(w), once);
    QCOMPARE(pdf::pageCount(first), 1);
    QCOMPARE(pdf::pageCount(second), 1);

    QPointer<output::PrintProgressWindow> form2(once[0]);
    w->close();
    QVERIFY(form2.isNull() || form2->isHidden());
}

// No picture: failureText, no page and no Form2, whether nothing was ever opened or the last
// opening failed (Picture1 still holds the previous document's picture, which is not printed).
void TestPrint::nothingPrintedWithoutPicture() {
    Window w;
    const QString path = w.appDir.filePath(QStringLiteral("none.pdf"));
    pdfPrinter(w, path);
    driver::choose(w->menus.Impression);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QVERIFY(!QFile::exists(path));
    QVERIFY(shownForm2(w).isEmpty());

    QVERIFY(w.openPicture(printable(30, 20)));
    driver::openThroughMenu(*w, w.appDir.filePath(QStringLiteral("missing.bmp")));
    QVERIFY(w->Image1->isHidden());
    driver::choose(w->menus.Impression);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QVERIFY(!QFile::exists(path));
    QVERIFY(shownForm2(w).isEmpty());
}

// No printer: when the system has none, Qt's printer is a PDF writer without a file. Nothing is
// sent, failureText, no Form2.
void TestPrint::nothingPrintedWithoutPrinter() {
    Window w;
    QVERIFY(w.openPicture(printable(30, 20)));
    QPrinter& printer = w->CommonDialog2->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    QVERIFY(printer.outputFileName().isEmpty());
    driver::choose(w->menus.Impression);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QCOMPARE(w->Text1->textColour(), shell::colours::darkRed);
    QVERIFY(shownForm2(w).isEmpty());
}

// What the user chooses in the set-up dialog is what the printer keeps; a cancel puts back what
// it had, even what the dialog wrote into the printer while it was shown.
void TestPrint::setupCancelKeepsEarlierChoice() {
    Window w;
    QPrinter& printer = pdfPrinter(w, w.appDir.filePath(QStringLiteral("setup.pdf")));
    setUpPrinter(w, [](QPrintDialog& dialog) {
        // The file, whatever print queues the machine has.
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        QVERIFY(printers);
        const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
        QVERIFY(toFile >= 0);
        printers->setCurrentIndex(toFile);
        auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        QVERIFY(copies);
        copies->setValue(2);
        dialog.accept();
    });
    QCOMPARE(printer.copyCount(), 2);
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();

    setUpPrinter(w, [&printer, orientation](QPrintDialog& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(5);
        printer.setPageOrientation(orientation == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
        printer.setCopyCount(5);
        dialog.reject();
    });
    QCOMPARE(printer.copyCount(), 2);
    QCOMPARE(printer.pageLayout().orientation(), orientation);
    QCOMPARE(printer.outputFileName(), w.appDir.filePath(QStringLiteral("setup.pdf")));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
