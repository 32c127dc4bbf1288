// "Fusionner deux images" through a real window: the panel opened from the "Image" menu, the
// second picture chosen in the shared file dialog and read from a real file, the operators and
// buttons clicked, then the second picture placed with real presses, moves and releases on the
// view; the working file, the undo snapshot and what "Annuler", the menus and another file end.
#include "../support/menu_driver.h"
#include "../support/pdf_pages.h"
#include "../support/window_fixture.h"
#include "operator_table.h"
#include "view_clicks.h"

#include "compose/merging.h"
#include "compose/reduced_copy.h"
#include "shell/controls.h"
#include "shell/open_dialog.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"

#include "platform/twips_placement.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

using fixture::Window;
using shell::MainWindow;
namespace colours = shell::colours;

namespace {

void clickOption(QRadioButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

QImage zoomed(const QImage& picture, int percent) {
    const imaging::DibHandle in = imaging::DIBFromImage(picture);
    const imaging::DibHandle out = imaging::ZoomDIB(in, percent, percent);
    const QImage result = fixture::same(imaging::DIBImage(out));
    imaging::DIBFree(in);
    imaging::DIBFree(out);
    return result;
}

// A window showing a picture, with a second picture in a BMP file that the shared file dialog
// answers, and the merge panel opened from its menu.
struct Merging : Window {
    QImage picture;
    QImage second;
    QString secondPath;
    QString filterSeen;

    Merging(const QImage& shown, const QImage& secondPicture,
            const platform::ScreenMetrics& metrics = fixture::screen(1024, 768))
        : Window(metrics), picture(shown), second(secondPicture) {
        QFile::remove(compose::SecondWorkingPath(fixture::doc(*form))); // left by an earlier window
        form->show();
        QVERIFY(openPicture(picture));
        secondPath = appDir.filePath(QStringLiteral("second.bmp"));
        QVERIFY(second.save(secondPath, "BMP"));
        (*form).fileDialog.script = [this](const QString& filter, const QString&) {
            filterSeen = filter;
            return secondPath;
        };
        driver::choose(form->menus.fusion);
    }
    Merging() : Merging(fixture::pattern(300, 200, 3), fixture::pattern(200, 100, 9)) {}

    void load() { QTest::mouseClick(fixture::compose(*form).mergePanel.Command3, Qt::LeftButton); }
    void confirm() {
        QTest::mouseClick(fixture::compose(*form).mergePanel.Command5, Qt::LeftButton);
    }
    // The panel's first operator: "Positif ou Négatif".
    QImage mergedAt(int x, int y, int place = 0) const {
        return operator_table::drawn(picture, second, x, y, place);
    }
};

} // namespace

class TestMerging : public QObject {
    Q_OBJECT
private slots:
    void panelAsPlaced();
    void opening();
    void loading_data();
    void loading();
    void unreadableSecondPicture();
    void staleCopyNeverCombined();
    void copyGoneBeforeConfirmer();
    void confirmPlacesTheSecondPicture_data();
    void confirmPlacesTheSecondPicture();
    void operatorOfTheMerge_data();
    void operatorOfTheMerge();
    void failedConfirmLeavesNothingBehind();
    void threeDropsLeaveTheLast();
    void hintWithAPendingSelection();
    void placingEnds_data();
    void placingEnds();
    void undoAfterDrops();
    void wideSecondPlacement();
    void failedDropKeepsTheLastPlacement();
};

void TestMerging::panelAsPlaced() {
    Merging w;
    MainWindow& f = *w;
    const struct {
        QWidget* control;
        QRectF place;
    } places[] = {
        {fixture::compose(f).mergePanel.Frame6, {20, 600, 5775, 3735}},
        {fixture::compose(f).mergePanel.Frame7, {120, 360, 2655, 3255}},
        {fixture::option(f, 7), {120, 360, 2415, 375}},
        {fixture::option(f, 12), {120, 2760, 2415, 375}},
        {fixture::compose(f).mergePanel.Command3, {2880, 360, 2775, 375}},
        {fixture::compose(f).mergePanel.Command4, {2880, 840, 2775, 375}},
        {fixture::compose(f).mergePanel.Command5, {2880, 1320, 2775, 375}},
        {fixture::compose(f).mergePanel.Label4, {2880, 1800, 2775, 1815}},
        {fixture::compose(f).mergePanel.Picture4, {2880, 1800, 2775, 1815}},
    };
    for (const auto& p : places)
        QCOMPARE(platform::twipsPlace(*p.control), p.place);
    for (int i = 7; i <= 12; ++i)
        QCOMPARE(fixture::option(f, i)->text(), QString::fromUtf8(operator_table::captions[i - 7]));
    QCOMPARE(fixture::compose(f).mergePanel.Command3->text(),
             QStringLiteral("Charger la seconde image"));
    QCOMPARE(fixture::compose(f).mergePanel.Command4->text(), QStringLiteral("Annuler"));
    QCOMPARE(fixture::compose(f).mergePanel.Command5->text(), QStringLiteral("Confirmer"));
    QCOMPARE(fixture::compose(f).mergePanel.Label4->palette().color(QPalette::Window),
             QColor(128, 255, 255));
}

void TestMerging::opening() {
    Merging w;
    MainWindow& f = *w;
    QVERIFY(fixture::compose(f).mergePanel.Frame6->isVisible());
    QCOMPARE(f.Text1->text(), compose::mergePanelPrompt);
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QVERIFY(fixture::option(f, 7)->isChecked());
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Idle);
    QVERIFY(fixture::compose(f).mergePanel.Picture4->image().isNull());
    // Before a second picture is asked for, the operators change nothing on the preview.
    clickOption(fixture::option(f, 8));
    QVERIFY(fixture::option(f, 8)->isChecked());
    QVERIFY(fixture::compose(f).mergePanel.Picture4->image().isNull());
}

void TestMerging::loading_data() {
    QTest::addColumn<QSize>("currentSize");
    QTest::addColumn<int>("percent");
    // 5550 x 1815 twips in the 2775 x 1815 preview: 50 % and 100 %, so 50.
    QTest::newRow("5550 x 1815 twips") << QSize(370, 121) << 50;
    QTest::newRow("5550 x 3630 twips") << QSize(370, 242) << 50;
    // Smaller than the box: 185 % and 242 %, enlarged by 185.
    QTest::newRow("1500 x 750 twips") << QSize(100, 50) << 185;
}

void TestMerging::loading() {
    QFETCH(QSize, currentSize);
    QFETCH(int, percent);
    Merging w(fixture::pattern(currentSize.width(), currentSize.height(), 3),
              fixture::pattern(60, 40, 9));
    MainWindow& f = *w;
    clickOption(fixture::option(f, 10));
    w.load();
    QCOMPARE(w.filterSeen, compose::secondImageFilter);
    QCOMPARE(fixture::compose(f).mergePanel.session.secondImagePath, w.secondPath);
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Previewing);
    // The second picture's BMP copy, read back by the library.
    QCOMPARE(fixture::compose(f).mergePanel.session.secondWorkingPath,
             compose::SecondWorkingPath(fixture::doc(f)));
    QCOMPARE(compose::PictureOfFile(compose::SecondWorkingPath(fixture::doc(f)))
                 .convertToFormat(QImage::Format_RGB888),
             fixture::same(w.second));
    QCOMPARE(fixture::compose(f).mergePanel.session.percent, percent);
    QVERIFY(!QFile::exists(compose::PreviewPath(fixture::doc(f))));

    // The reduced current picture in Picture4, centred on Label4; the reduced second in Image2.
    const QImage reducedCurrent = zoomed(w.picture, percent);
    const QImage reducedSecond = zoomed(w.second, percent);
    QCOMPARE(fixture::same(fixture::compose(f).mergePanel.Picture4->fullPicture()), reducedCurrent);
    QCOMPARE(fixture::same(fixture::compose(f).mergePanel.session.reducedSecond), reducedSecond);
    const double width = reducedCurrent.width() * 15.0, height = reducedCurrent.height() * 15.0;
    QCOMPARE(platform::twipsPlace(*fixture::compose(f).mergePanel.Picture4),
             QRectF(2880 + (2775 - width) / 2, 1800 + (1815 - height) / 2, width, height));
    QCOMPARE(fixture::compose(f).mergePanel.Picture4->size(), reducedCurrent.size());

    // Loading ends on "Positif ou Négatif" with its preview, the second centred; each operator
    // clicked redraws it from the reduced current picture.
    QVERIFY(fixture::option(f, 7)->isChecked());
    const int x = operator_table::centredPixels(reducedCurrent.width(), reducedSecond.width());
    const int y = operator_table::centredPixels(reducedCurrent.height(), reducedSecond.height());
    QCOMPARE(fixture::same(fixture::compose(f).mergePanel.Picture4->image()),
             operator_table::drawn(reducedCurrent, reducedSecond, x, y, 0));
    for (int place : {2, 5, 1}) {
        clickOption(fixture::option(f, 7 + place));
        QCOMPARE(fixture::same(fixture::compose(f).mergePanel.Picture4->image()),
                 operator_table::drawn(reducedCurrent, reducedSecond, x, y, place));
    }
    // Nothing of the picture changed.
    QCOMPARE(fixture::workingPicture(f), fixture::same(w.picture));
}

void TestMerging::unreadableSecondPicture() {
    Merging w;
    MainWindow& f = *w;
    QFile garbage(w.secondPath);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture at all");
    garbage.close();
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    const imaging::DibHandle undoDib = fixture::doc(f).undoPicture();
    w.load();
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Previewing);
    QVERIFY(!QFile::exists(compose::SecondWorkingPath(fixture::doc(f))));
    QVERIFY(fixture::compose(f).mergePanel.Picture4->image().isNull());
    // Nothing was loaded: "Confirmer" is ignored.
    w.confirm();
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Previewing);
    QVERIFY(fixture::compose(f).mergePanel.Frame6->isVisible());
    QCOMPARE(fixture::doc(f).undoPicture(), undoDib);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
}

// The second picture's copy gone from the disk before "Confirmer": the failure is shown, and the
// picture, the undo snapshot and the panel stay as they were; placing does not start.
void TestMerging::copyGoneBeforeConfirmer() {
    Merging w;
    MainWindow& f = *w;
    w.load();
    QVERIFY(QFile::remove(compose::SecondWorkingPath(fixture::doc(f))));
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    const imaging::DibHandle undoDib = fixture::doc(f).undoPicture();
    w.confirm();
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Previewing);
    QVERIFY(fixture::compose(f).mergePanel.Frame6->isVisible());
    QCOMPARE(fixture::doc(f).undoPicture(), undoDib);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    clicks::drag(f, QPointF(5, 5), QPointF(20, 30));
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
}

// A cancelled merge leaves its copy of the second picture; "Confirmer" in the next opening,
// before any loading, must not combine it.
void TestMerging::staleCopyNeverCombined() {
    Merging w;
    MainWindow& f = *w;
    const imaging::DibHandle undoDib = fixture::doc(f).undoPicture();
    w.load();
    QTest::mouseClick(fixture::compose(f).mergePanel.Command4, Qt::LeftButton);
    QCOMPARE(fixture::doc(f).undoPicture(), undoDib);
    QVERIFY(fixture::compose(f).mergePanel.Frame6->isHidden());
    QVERIFY(f.Text1->text().isEmpty());
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Idle);
    QVERIFY(QFile::exists(compose::SecondWorkingPath(fixture::doc(f))));
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    QCOMPARE(fixture::workingPicture(f), fixture::same(w.picture));

    driver::choose(f.menus.fusion);
    w.confirm();
    QVERIFY(fixture::compose(f).mergePanel.Frame6->isVisible());
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Idle);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
}

void TestMerging::confirmPlacesTheSecondPicture_data() {
    QTest::addColumn<QSize>("secondSize");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("smaller: centred") << QSize(200, 100) << QPoint(50, 50);
    QTest::newRow("100 pixels narrower, as tall") << QSize(200, 200) << QPoint(50, 0);
    QTest::newRow("larger: at the corner, cut") << QSize(400, 300) << QPoint(0, 0);
    QTest::newRow("wider, less tall") << QSize(350, 100) << QPoint(0, 50);
}

void TestMerging::confirmPlacesTheSecondPicture() {
    QFETCH(QSize, secondSize);
    QFETCH(QPoint, at);
    Merging w(fixture::pattern(300, 200, 3),
              fixture::pattern(secondSize.width(), secondSize.height(), 9));
    MainWindow& f = *w;
    const imaging::DibHandle before = fixture::doc(f).current();
    const QString opened = fixture::doc(f).openedPath();
    w.load();
    w.confirm();
    const QImage merged = w.mergedAt(at.x(), at.y());
    QCOMPARE(merged.size(), w.picture.size());
    QCOMPARE(fixture::workingPicture(f), merged);
    QCOMPARE(fixture::same(f.Picture1->image()), merged);
    QCOMPARE(fixture::same(f.Image1->fullPicture()), merged);
    QCOMPARE(fixture::currentPicture(f), merged);
    QCOMPARE(fixture::doc(f).undoPicture(), before);
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Placing);
    QVERIFY(fixture::compose(f).mergePanel.Frame6->isHidden());
    QVERIFY(!QFile::exists(compose::SecondWorkingPath(fixture::doc(f))));
    QVERIFY(f.Text1->text().startsWith(opened + QStringLiteral("        200 x 300 ")));
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
}

void TestMerging::operatorOfTheMerge_data() {
    QTest::addColumn<int>("place");
    for (int place = 0; place < 6; ++place)
        QTest::newRow(operator_table::captions[place]) << place;
}

void TestMerging::operatorOfTheMerge() {
    QFETCH(int, place);
    Merging w;
    MainWindow& f = *w;
    w.load();
    clickOption(fixture::option(f, 7 + place));
    w.confirm();
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(50, 50, place));
    // The drops keep the operator chosen before "Confirmer".
    clicks::drag(f, QPointF(3, 3), QPointF(120, 90));
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(120, 90, place));
}

// A "Confirmer" whose write fails leaves no combination anywhere: the next merge starts from the
// current picture ("Positif et/ou Positif" twice would otherwise give the picture back), and a
// print prints the current picture.
void TestMerging::failedConfirmLeavesNothingBehind() {
    constexpr int xorPlace = 4; // "Positif et/ou Positif"
    Merging w;
    MainWindow& f = *w;
    w.load();
    clickOption(fixture::option(f, 7 + xorPlace));
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    {
        const fixture::FileSizeLimit full(1000);
        w.confirm();
    }
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::same(f.Picture1->image()), fixture::same(w.picture));

    driver::choose(f.menus.fusion);
    w.load();
    clickOption(fixture::option(f, 7 + xorPlace));
    w.confirm();
    const QImage merged = w.mergedAt(50, 50, xorPlace);
    QCOMPARE(fixture::workingPicture(f), merged);

    if (!pdf::toolsInstalled()) QSKIP("poppler-utils (pdfimages) missing");
    const QString pdfPath = w.appDir.filePath(QStringLiteral("merged.pdf"));
    QPrinter& printer = f.CommonDialog2->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    driver::choose(f.menus.Impression);
    QCOMPARE(fixture::same(pdf::firstImage(pdfPath)), merged);
}

void TestMerging::threeDropsLeaveTheLast() {
    Merging w;
    MainWindow& f = *w;
    w.load();
    w.confirm();
    const QString hint = compose::placementHintText;
    clicks::move(f, QPointF(40, 40), Qt::NoButton);
    QCOMPARE(f.Text1->text(), hint);
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);

    clicks::press(f, QPointF(10, 10));
    QCOMPARE(f.Text1->text(), hint);
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(50, 50)); // a press places nothing
    clicks::move(f, QPointF(20, 25));
    clicks::release(f, QPointF(30, 40));
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(30, 40));
    QCOMPARE(f.Text1->text(), hint);

    clicks::drag(f, QPointF(30, 40), QPointF(100, 20), Qt::RightButton);
    clicks::drag(f, QPointF(100, 20), QPointF(5.5, 150.4), Qt::MiddleButton);
    // Only the last placement stands. The release is taken to whole twips (82.5 to 82, halves
    // to the even one, and 2256), which fall in pixels 5 and 150.
    QCOMPARE(fixture::compose(f).mergePanel.session.overlayX, 82);
    QCOMPARE(fixture::compose(f).mergePanel.session.overlayY, 2256);
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(5, 150));
    QCOMPARE(fixture::same(f.Picture1->image()), w.mergedAt(5, 150));
    QCOMPARE(f.Text1->text(), hint);
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
}

// While the second picture is placed, a right-click on the view with a selection waiting for its
// second corner only shows the hint; the release then places the picture.
void TestMerging::hintWithAPendingSelection() {
    Merging w;
    MainWindow& f = *w;
    QTest::mouseClick(fixture::compose(f).mergePanel.Command4, Qt::LeftButton);
    driver::choose(f.menus.Clipcpb);
    clicks::rightClick(f, QPointF(10, 10));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
    driver::choose(f.menus.fusion);
    w.load();
    w.confirm();
    clicks::press(f, QPointF(60, 70), Qt::RightButton);
    QCOMPARE(f.Text1->text(), compose::placementHintText);
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(50, 50));
    clicks::release(f, QPointF(60, 70), Qt::RightButton);
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(60, 70));
    QCOMPARE(fixture::compose(f).selection.state, compose::ClipState::SecondCorner);
}

void TestMerging::placingEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("opening \"Image\"") << "Image";
    QTest::newRow("opening \"Sauvegarder\"") << "Sauvegarder";
    QTest::newRow("opening another file") << "open";
}

void TestMerging::placingEnds() {
    QFETCH(QString, how);
    Merging w;
    MainWindow& f = *w;
    w.load();
    w.confirm();
    if (how == "Image") {
        driver::openMenu(f.menus.image);
    } else if (how == "Sauvegarder") {
        driver::openMenu(f.menus.Sauvegarde);
    } else {
        const QString other = w.appDir.filePath(QStringLiteral("other.bmp"));
        QVERIFY(w.picture.save(other, "BMP"));
        driver::openThroughMenu(f, other);
    }
    QCOMPARE(fixture::compose(f).mergePanel.session.state, compose::MergeState::Idle);
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    const QString text = f.Text1->text();
    clicks::drag(f, QPointF(5, 5), QPointF(20, 30));
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(f.Text1->text(), text);
}

void TestMerging::undoAfterDrops() {
    Merging w;
    MainWindow& f = *w;
    w.load();
    w.confirm();
    clicks::drag(f, QPointF(0, 0), QPointF(70, 80));
    clicks::drag(f, QPointF(0, 0), QPointF(10, 20));
    driver::choose(f.menus.defaire);
    QCOMPARE(fixture::workingPicture(f), fixture::same(w.picture));
    QCOMPARE(fixture::currentPicture(f), fixture::same(w.picture));
}

// A 6000-pixel-wide picture: placing the second at pixel 3000 is 45000 twips, beyond 16 bits.
void TestMerging::wideSecondPlacement() {
    Merging w(fixture::pattern(6000, 20, 3), fixture::pattern(40, 10, 9));
    MainWindow& f = *w;
    w.load();
    w.confirm();
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(2980, 5));
    // The release position counts as twips of the full picture, the display's scale aside.
    clicks::drag(f, QPointF(10, 1), QPointF(3000, 4));
    QCOMPARE(fixture::compose(f).mergePanel.session.overlayX, 45000);
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(3000, 4));
}

void TestMerging::failedDropKeepsTheLastPlacement() {
    Merging w;
    MainWindow& f = *w;
    w.load();
    w.confirm();
    clicks::drag(f, QPointF(0, 0), QPointF(20, 30));
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    {
        const fixture::FileSizeLimit full(1000);
        clicks::drag(f, QPointF(20, 30), QPointF(90, 90));
    }
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::same(f.Picture1->image()), w.mergedAt(20, 30));
    QCOMPARE(fixture::currentPicture(f), w.mergedAt(20, 30));
    // Placing goes on.
    clicks::drag(f, QPointF(90, 90), QPointF(40, 50));
    QCOMPARE(fixture::workingPicture(f), w.mergedAt(40, 50));
}

QTEST_MAIN(TestMerging)
#include "tst_merging.moc"
