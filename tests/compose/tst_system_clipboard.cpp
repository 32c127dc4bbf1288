// The system clipboard on a real X server (Xvfb), shared with another process, xclip: another
// program's picture shown and inserted through the menus and a right-click on the view, text or
// nothing refused, the clipboard emptied, this program's picture read back by xclip, and the
// clipboard watch taking only a picture put there after it started.
#include "../support/menu_driver.h"
#include "../support/pdf_pages.h"
#include "../support/transparent_logo.h"
#include "../support/window_fixture.h"
#include "../support/xclip.h"
#include "operator_table.h"
#include "view_clicks.h"

#include "compose/outside_exchange.h"
#include "compose/special_clipboard.h"
#include "platform/clipboard_image.h"
#include "shell/controls.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <vector>

using clicks::rightClick;
using fixture::Window;
using imaging::DibHandle;
using shell::MainWindow;
namespace colours = shell::colours;

namespace {

const QString insertPrompt = QStringLiteral(
    "Cliquez à droite sur le coin supérieur gauche de l'endroit où insérer le Clip.");

// A picture of a few flat colours, which every image type carries without loss but JPEG's.
QImage blocks(int width, int height, int seed = 0) {
    QImage image(width, height, QImage::Format_RGB888);
    const QColor colours[] = {{200, 30, 40}, {20, 160, 60}, {30, 40, 210}, {250, 250, 250}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colours[(x / 7 + y / 5 + seed) % 4]);
    return image;
}

QByteArray encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray clipboardText() {
    int exitCode = -1;
    const QByteArray text = support::xclipOut(QStringLiteral("UTF8_STRING"), &exitCode);
    return exitCode == 0 ? text : QByteArray();
}

// A window showing a picture, with the special clipboard's labels set by a copy of it.
struct Shown : Window {
    QImage picture = fixture::pattern(120, 90, 3);
    Shown() {
        form->show();
        QVERIFY(openPicture(picture, QStringLiteral("shown.bmp")));
        driver::choose(form->menus.copier);
    }
};

} // namespace

class TestSystemClipboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void showAnotherProgramsPicture_data();
    void showAnotherProgramsPicture();
    void showWithTheEightBitOption();
    void showLossyPicture();
    void showOnAFullDisk();
    void insertAnotherProgramsPicture();
    void insertionIgnoresHalftone();
    void textOrNothingRefused_data();
    void textOrNothingRefused();
    void insertionNeedsAPicture();
    void emptyTheClipboard();
    void ourPictureReachesOtherPrograms_data();
    void ourPictureReachesOtherPrograms();
    void watchTakesOnlyANewPicture_data();
    void watchTakesOnlyANewPicture();
    void transparencyLaidOnWhite_data();
    void transparencyLaidOnWhite();
    void pendingInsertionKeepsTheCurrentPicture_data();
    void pendingInsertionKeepsTheCurrentPicture();

private:
    std::vector<std::unique_ptr<support::XclipOwner>> others;
    // Another program puts data on the clipboard; true once this process sees it there.
    bool otherProgramPuts(const QByteArray& data, const QString& type);
};

void TestSystemClipboard::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QSKIP("xclip is not installed");
}

void TestSystemClipboard::cleanup() {
    others.clear();
    platform::ClearClipboard();
    // What the window system reports about the programs that just let go of the clipboard
    // arrives now, not in the next test.
    QTest::qWait(300);
}

bool TestSystemClipboard::otherProgramPuts(const QByteArray& data, const QString& type) {
    // xclip takes the clipboard once it has read its data; it is there when xclip lists it, and
    // this process knows once the window system has told it that the clipboard changed.
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::changed);
    others.push_back(std::make_unique<support::XclipOwner>(data, type));
    if (!others.back()->started) return false;
    QElapsedTimer clock;
    clock.start();
    int exitCode = -1;
    while (!support::xclipOut(QStringLiteral("TARGETS"), &exitCode)
                .split('\n')
                .contains(type.toLatin1()))
        if (clock.elapsed() > 10000) return false;
    return changed.count() > 0 || changed.wait(10000);
}

void TestSystemClipboard::showAnotherProgramsPicture_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "image/png" << QByteArray("PNG");
    QTest::newRow("bmp") << "image/bmp" << QByteArray("BMP");
    QTest::newRow("ppm") << "image/x-portable-pixmap" << QByteArray("PPM");
    if (QImageWriter::supportedImageFormats().contains("tiff"))
        QTest::newRow("tiff") << "image/tiff" << QByteArray("TIFF");
}

void TestSystemClipboard::showAnotherProgramsPicture() {
    QFETCH(QString, type);
    QFETCH(QByteArray, format);
    Shown w;
    MainWindow& f = *w;
    const QString keptPath = fixture::compose(f).specialClipboard.keptLoadPath;
    const QImage other = blocks(61, 43);
    QVERIFY(otherProgramPuts(encoded(other, format.constData()), type));
    driver::choose(f.menus.prepawin);
    QCOMPARE(fixture::workingPicture(f), other);
    QCOMPARE(fixture::currentPicture(f), other);
    QCOMPARE(fixture::same(f.Image1->image()), other);
    QVERIFY(f.Text1->text().startsWith(QStringLiteral("Presse-Papier Windows        43 x 61 ")));
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: d'origine")));
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QCOMPARE(fixture::doc(f).openedPath(), QStringLiteral("Presse-Papier Windows"));
    QCOMPARE(fixture::doc(f).loadPath(), keptPath);
    QCOMPARE(fixture::doc(f).undoPicture(), 0); // it cannot be undone
    // The other program still offers it: showing it takes nothing away.
    int exitCode = -1;
    QCOMPARE(fixture::same(QImage::fromData(support::xclipOut(type, &exitCode))), other);
}

void TestSystemClipboard::showWithTheEightBitOption() {
    Shown w;
    MainWindow& f = *w;
    driver::choose(f.menus.huitbit);
    const QImage other = fixture::pattern(64, 48, 9); // more than 256 colours
    QVERIFY(otherProgramPuts(encoded(other, "PNG"), QStringLiteral("image/png")));
    driver::choose(f.menus.prepawin);
    QCOMPARE(imaging::DIBBitsPerPixel(fixture::doc(f).current()), 8);
    QCOMPARE(fixture::currentPicture(f), fixture::workingPicture(f));
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("d'origine"));
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: d'origine")));
}

void TestSystemClipboard::showLossyPicture() {
    // A JPEG, as a browser or a camera tool offers it: its size and roughly its colours.
    Shown w;
    MainWindow& f = *w;
    QImage other(80, 50, QImage::Format_RGB888);
    other.fill(QColor(30, 120, 200));
    QVERIFY(otherProgramPuts(encoded(other, "JPEG"), QStringLiteral("image/jpeg")));
    driver::choose(f.menus.prepawin);
    const QImage shown = fixture::workingPicture(f);
    QCOMPARE(shown.size(), other.size());
    const QColor middle = shown.pixelColor(40, 25);
    QVERIFY(qAbs(middle.red() - 30) < 8 && qAbs(middle.green() - 120) < 8 &&
            qAbs(middle.blue() - 200) < 8);
}

void TestSystemClipboard::showOnAFullDisk() {
    Shown w;
    MainWindow& f = *w;
    driver::choose(f.menus.Seize); // something to undo
    const QImage before = fixture::currentPicture(f);
    const QString opened = fixture::doc(f).openedPath();
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    QVERIFY(otherProgramPuts(encoded(fixture::pattern(100, 80, 4), "PNG"),
                             QStringLiteral("image/png")));
    {
        const fixture::FileSizeLimit full(2000);
        driver::choose(f.menus.prepawin);
    }
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::currentPicture(f), before);
    QCOMPARE(fixture::doc(f).openedPath(), opened);
    // Nothing happened, so undo still goes back to the picture before "16".
    driver::choose(f.menus.defaire);
    QCOMPARE(fixture::workingPicture(f), w.picture);
}

void TestSystemClipboard::insertAnotherProgramsPicture() {
    Shown w;
    MainWindow& f = *w;
    const QString keptPath = fixture::compose(f).specialClipboard.keptLoadPath;
    const QString keptLabel = fixture::compose(f).specialClipboard.keptColourDepthLabel;
    driver::choose(f.menus.Seize); // the picture's label changes; the kept labels do not
    const QImage before = fixture::currentPicture(f);
    const QImage other = blocks(30, 20, 1);
    QVERIFY(otherProgramPuts(encoded(other, "PNG"), QStringLiteral("image/png")));
    driver::choose(f.menus.insppwin);
    QCOMPARE(fixture::same(QImage(compose::SpecialClipboardPath(fixture::doc(f)))), other);
    QCOMPARE(fixture::compose(f).specialClipboard.keptLoadPath, keptPath);
    QCOMPARE(fixture::compose(f).specialClipboard.keptColourDepthLabel, keptLabel);
    QCOMPARE(f.Text1->text(), insertPrompt);
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::InsertionPoint);
    QCOMPARE(f.cursor().shape(), Qt::UpArrowCursor);

    QTest::mouseClick(f.Image1, Qt::RightButton, {}, QPoint(10, 20));
    const DibHandle base = imaging::DIBFromImage(before);
    const DibHandle reduced = imaging::ReduceDIB(base, 255, -1);
    const DibHandle overlay = imaging::DIBFromImage(other);
    const DibHandle merged = imaging::MergeDIB(reduced, overlay, 10, 20);
    QCOMPARE(fixture::workingPicture(f), fixture::same(imaging::DIBImage(merged)));
    for (DibHandle dib : {base, reduced, overlay, merged})
        imaging::DIBFree(dib);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("24 bits"));

    // The special clipboard now shows the other program's picture with its own last labels.
    driver::choose(f.menus.Visclp);
    QCOMPARE(fixture::workingPicture(f), other);
    QCOMPARE(fixture::doc(f).loadPath(), keptPath);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), keptLabel);
}

void TestSystemClipboard::insertionIgnoresHalftone() {
    Shown w;
    MainWindow& f = *w;
    driver::choose(f.menus.Demiton);
    QCOMPARE(fixture::doc(f).halftoneShown(), true);
    const QImage halftone = fixture::currentPicture(f);
    const QImage other = blocks(12, 9, 2);
    QVERIFY(otherProgramPuts(encoded(other, "BMP"), QStringLiteral("image/bmp")));
    driver::choose(f.menus.insppwin);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::InsertionPoint);
    QTest::mouseClick(f.Image1, Qt::RightButton, {}, QPoint(4, 6));
    // No 255-colour step on a halftone result: the clip is laid on it as it is.
    QImage expected = halftone;
    for (int y = 0; y < other.height(); ++y)
        for (int x = 0; x < other.width(); ++x)
            expected.setPixelColor(4 + x, 6 + y, other.pixelColor(x, y));
    QCOMPARE(fixture::workingPicture(f), expected);
}

void TestSystemClipboard::textOrNothingRefused_data() {
    QTest::addColumn<bool>("text");
    QTest::newRow("a text") << true;
    QTest::newRow("nothing") << false;
}

void TestSystemClipboard::textOrNothingRefused() {
    QFETCH(bool, text);
    Shown w;
    MainWindow& f = *w;
    if (text) QVERIFY(otherProgramPuts("une phrase copiée", QStringLiteral("UTF8_STRING")));
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    const QByteArray clip = fixture::fileHash(compose::SpecialClipboardPath(fixture::doc(f)));
    driver::choose(f.menus.prepawin);
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QVERIFY(fixture::doc(f).openedPath() != QStringLiteral("Presse-Papier Windows"));
    driver::choose(f.menus.insppwin);
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    QCOMPARE(fixture::fileHash(compose::SpecialClipboardPath(fixture::doc(f))), clip);
    if (text) QCOMPARE(clipboardText(), QByteArray("une phrase copiée"));
}

void TestSystemClipboard::insertionNeedsAPicture() {
    Window w;
    MainWindow& f = *w;
    f.show();
    QFile::remove(compose::SpecialClipboardPath(fixture::doc(f))); // left by an earlier window
    QVERIFY(otherProgramPuts(encoded(blocks(8, 8), "PNG"), QStringLiteral("image/png")));
    driver::choose(f.menus.insppwin);
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::Idle);
    QVERIFY(!QFile::exists(compose::SpecialClipboardPath(fixture::doc(f))));
}

void TestSystemClipboard::emptyTheClipboard() {
    Shown w;
    MainWindow& f = *w;
    QVERIFY(otherProgramPuts("à vider", QStringLiteral("UTF8_STRING")));
    for (bool visible : {true, false}) {
        driver::openMenu(f.menus.Edition);
        driver::openMenu(f.menus.ppwin);
        f.Text1->setVisible(visible);
        f.menus.vidprepwin->trigger();
        QCOMPARE(f.Text1->text(), QStringLiteral("Presse-papier de Windows vidé"));
        QCOMPARE(f.Text1->textColour(), colours::darkMagenta);
        QCOMPARE(f.Text1->isVisible(), visible);
    }
    QTRY_COMPARE(clipboardText(), QByteArray());
    QVERIFY(!platform::ClipboardHasImage());
    driver::choose(f.menus.prepawin);
    QCOMPARE(f.Text1->text(), shell::failureText);
}

void TestSystemClipboard::ourPictureReachesOtherPrograms_data() {
    QTest::addColumn<QString>("type");
    QTest::newRow("png") << "image/png";
    QTest::newRow("bmp") << "image/bmp";
}

void TestSystemClipboard::ourPictureReachesOtherPrograms() {
    QFETCH(QString, type);
    Shown w;
    MainWindow& f = *w;
    const QImage ours = fixture::pattern(50, 40, 6);
    platform::PutClipboardImage(ours);
    int exitCode = -1;
    const QByteArray targets = support::xclipOut(QStringLiteral("TARGETS"), &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(targets.split('\n').contains(type.toLatin1()), targets.constData());
    const QByteArray data = support::xclipOut(type, &exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(fixture::same(QImage::fromData(data)), ours);
    // Our own picture counts as one too.
    driver::choose(f.menus.prepawin);
    QCOMPARE(fixture::workingPicture(f), ours);
}

void TestSystemClipboard::watchTakesOnlyANewPicture_data() {
    QTest::addColumn<bool>("textBefore");
    QTest::newRow("a text copied before") << true;
    QTest::newRow("a picture copied before") << false;
}

void TestSystemClipboard::watchTakesOnlyANewPicture() {
    QFETCH(bool, textBefore);
    Shown w;
    MainWindow& f = *w;
    const QImage earlier = blocks(9, 9, 3);
    if (textBefore)
        QVERIFY(otherProgramPuts("copié avant", QStringLiteral("UTF8_STRING")));
    else
        QVERIFY(otherProgramPuts(encoded(earlier, "PNG"), QStringLiteral("image/png")));
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    QVERIFY(fixture::compose(f).exchange.begin());
    QTest::qWait(1200); // two ticks
    QVERIFY(fixture::compose(f).exchange.isWatching());
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    // What the user copied is still there for any program.
    int exitCode = -1;
    if (textBefore) {
        QCOMPARE(clipboardText(), QByteArray("copié avant"));
    } else {
        QCOMPARE(fixture::same(QImage::fromData(support::xclipOut("image/png", &exitCode))),
                 earlier);
    }

    // The outside program hands its result over: the watch takes it and stops.
    const QImage result = blocks(44, 33, 1);
    QVERIFY(otherProgramPuts(encoded(result, "PNG"), QStringLiteral("image/png")));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture::compose(f).exchange.isWatching(), 5000);
    QCOMPARE(fixture::workingPicture(f), result);
    // Only one: a picture put afterwards stays where it is.
    QVERIFY(otherProgramPuts(encoded(blocks(5, 5, 2), "PNG"), QStringLiteral("image/png")));
    QTest::qWait(700);
    QCOMPARE(fixture::workingPicture(f), result);
}

// A picture with transparency from another program is laid on white whichever way it comes in,
// as the readers lay a file's transparency: a black logo on transparency stays a black logo.
void TestSystemClipboard::transparencyLaidOnWhite_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("Afficher son contenu") << "show";
    QTest::newRow("Insérer son contenu") << "insert";
    QTest::newRow("the clipboard watch") << "watch";
}

void TestSystemClipboard::transparencyLaidOnWhite() {
    QFETCH(QString, route);
    Shown w;
    MainWindow& f = *w;
    const QImage logo = support::transparentLogo(40, 30);
    if (route == QLatin1String("watch")) QVERIFY(fixture::compose(f).exchange.begin());
    QVERIFY(otherProgramPuts(encoded(logo, "PNG"), QStringLiteral("image/png")));
    if (route == QLatin1String("show")) {
        driver::choose(f.menus.prepawin);
        QCOMPARE(fixture::workingPicture(f), support::onWhite(logo));
    } else if (route == QLatin1String("insert")) {
        driver::choose(f.menus.insppwin);
        QCOMPARE(fixture::same(QImage(compose::SpecialClipboardPath(fixture::doc(f)))),
                 support::onWhite(logo));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!fixture::compose(f).exchange.isWatching(), 5000);
        QCOMPARE(fixture::workingPicture(f), support::onWhite(logo));
    }
}

// "Insérer son contenu" waits for its right-click with the clipboard's picture kept apart: a
// command run meanwhile works on the current picture, never on the waiting one.
void TestSystemClipboard::pendingInsertionKeepsTheCurrentPicture_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Effets de colorisation, Confirmer") << "colour";
    QTest::newRow("Fusionner deux images, Confirmer") << "merge";
    QTest::newRow("Imprimer") << "print";
}

void TestSystemClipboard::pendingInsertionKeepsTheCurrentPicture() {
    QFETCH(QString, command);
    if (command == QLatin1String("print") && !pdf::toolsInstalled())
        QSKIP("poppler-utils (pdfimages) missing");
    Shown w; // a 120 x 90 picture
    MainWindow& f = *w;
    QVERIFY(otherProgramPuts(encoded(blocks(50, 40), "PNG"), QStringLiteral("image/png")));
    driver::choose(f.menus.insppwin);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::InsertionPoint);

    if (command == QLatin1String("colour")) {
        // Black through "Positif ou Négatif": the negative of the current picture.
        driver::choose(f.menus.colori);
        QTest::mouseClick(fixture::compose(f).colourPanel.Command2, Qt::LeftButton);
        QImage negative = fixture::same(w.picture);
        negative.invertPixels();
        QCOMPARE(fixture::workingPicture(f), negative);
    } else if (command == QLatin1String("merge")) {
        const QImage second = blocks(60, 30, 2);
        const QString secondPath = w.appDir.filePath(QStringLiteral("second.bmp"));
        QVERIFY(second.save(secondPath, "BMP"));
        f.fileDialog.script = [secondPath](const QString&, const QString&) { return secondPath; };
        driver::choose(f.menus.fusion);
        QTest::mouseClick(fixture::compose(f).mergePanel.Command3, Qt::LeftButton);
        QTest::mouseClick(fixture::compose(f).mergePanel.Command5, Qt::LeftButton);
        QCOMPARE(fixture::workingPicture(f), operator_table::drawn(w.picture, second, 30, 30, 0));
    } else {
        const QString pdfPath = w.appDir.filePath(QStringLiteral("page.pdf"));
        QPrinter& printer = f.CommonDialog2->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        driver::choose(f.menus.Impression);
        QCOMPARE(fixture::same(pdf::firstImage(pdfPath)), fixture::same(w.picture));
    }
}

QTEST_MAIN(TestSystemClipboard)
#include "tst_system_clipboard.moc"
