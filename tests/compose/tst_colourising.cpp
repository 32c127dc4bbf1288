// "Effets de colorisation" through a real window: the panel opened from the "Couleurs" menu, the
// sliders moved as a user moves them, the operators and buttons clicked; the sample drawn from
// the reduced copy, the confirmed picture in the working file, its undo, and what "Annuler" and
// a failed write leave behind.
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"
#include "operator_table.h"

#include "compose/colourising.h"
#include "compose/reduced_copy.h"
#include "shell/controls.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"

#include "platform/twips_placement.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cstdlib>

using fixture::Window;
using shell::MainWindow;
namespace colours = shell::colours;

namespace {

// A click on an option button where a user clicks it: on its round mark.
void clickOption(QRadioButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// A slider moved to a value with the keys a user presses: to the top or the bottom, then a page
// (5) and a step (1) at a time. Every value, 0 included, is a move of the user's.
void keyTo(QSlider* slider, int value) {
    slider->setFocus();
    QTest::keyClick(slider, value > 127 ? Qt::Key_End : Qt::Key_Home);
    const int from = value > 127 ? 255 : 0;
    const int pages = std::abs(value - from) / 5, steps = std::abs(value - from) % 5;
    for (int i = 0; i < pages; ++i)
        QTest::keyClick(slider, value > from ? Qt::Key_PageUp : Qt::Key_PageDown);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(slider, value > from ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(slider->value(), value);
}

void chooseColour(MainWindow& f, const QColor& colour) {
    keyTo(fixture::compose(f).colourPanel.Slider4, colour.red());
    keyTo(fixture::compose(f).colourPanel.Slider5, colour.green());
    keyTo(fixture::compose(f).colourPanel.Slider6, colour.blue());
}

// The handle of a vertical slider as the style draws it.
QPoint handleCentre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = !slider->invertedAppearance();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

void sendMouse(QSlider* slider, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(slider->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &event);
}

// The sample as it should be: the box in the colour, the reduced picture centred on it through
// the operator.
QImage expectedSample(const MainWindow& f, const QColor& colour, int place) {
    QImage box(fixture::compose(f).colourPanel.Picture3->size(), QImage::Format_RGB888);
    box.fill(colour);
    const QImage reduced = fixture::compose(f).colourPanel.reduced;
    const double tpp = f.layout.twipsPerPixelX;
    const int x = operator_table::centredPixels(box.width(), reduced.width(), tpp);
    const int y = operator_table::centredPixels(box.height(), reduced.height(), tpp);
    return operator_table::drawn(box, reduced, x, y, place);
}

// A window showing a picture, the colour panel opened from its menu.
struct Colouring : Window {
    QImage picture;
    explicit Colouring(const QImage& shown = fixture::pattern(120, 80, 3), float tpp = 15)
        : Window(fixture::screen(1024, 768, tpp)), picture(shown) {
        form->show();
        QVERIFY(openPicture(picture));
        driver::choose(form->menus.colori);
    }
};

} // namespace

class TestColourising : public QObject {
    Q_OBJECT
private slots:
    void panelAsPlaced();
    void opening();
    void reductionPercentages_data();
    void reductionPercentages();
    void operatorTable_data();
    void operatorTable();
    void sampleFollowsEverySliderPosition();
    void cancelLeavesEverything();
    void backgroundClickHidesThePanel();
    void refusedInTheFailureState();
    void noReducedCopy();
    void failedWriteKeepsThePicture();
    void eightBitOptionKeepsTheColouring();
};

void TestColourising::panelAsPlaced() {
    Colouring w;
    MainWindow& f = *w;
    // Twips inside their frame, as the panel's table gives them.
    const struct {
        QWidget* control;
        QRectF place;
    } places[] = {
        {fixture::compose(f).colourPanel.Label1, {120, 360, 495, 3855}},
        {fixture::compose(f).colourPanel.Label2, {600, 360, 495, 3855}},
        {fixture::compose(f).colourPanel.Label3, {1080, 360, 495, 3855}},
        {fixture::compose(f).colourPanel.Slider4, {120, 720, 390, 3495}},
        {fixture::compose(f).colourPanel.Slider5, {600, 720, 390, 3495}},
        {fixture::compose(f).colourPanel.Slider6, {1080, 720, 390, 3495}},
        {fixture::compose(f).colourPanel.Frame5, {1680, 360, 2895, 2655}},
        {fixture::option(f, 1), {120, 360, 2655, 315}},
        {fixture::option(f, 6), {120, 2160, 2655, 375}},
        {fixture::compose(f).colourPanel.Picture3, {1680, 3120, 2895, 1935}},
        {fixture::compose(f).colourPanel.Command1, {120, 4320, 1455, 315}},
        {fixture::compose(f).colourPanel.Command2, {120, 4680, 1455, 375}},
    };
    for (const auto& p : places)
        QCOMPARE(platform::twipsPlace(*p.control), p.place);
    QCOMPARE(platform::twipsPlace(*fixture::compose(f).colourPanel.Frame4),
             QRectF(20, 600, 4695, 5175));
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(fixture::option(f, i)->text(), QString::fromUtf8(operator_table::captions[i - 1]));
    QCOMPARE(fixture::compose(f).colourPanel.Label2->palette().color(QPalette::Window),
             QColor(0, 192, 0));
    QCOMPARE(fixture::compose(f).colourPanel.Slider4->minimum(), 0);
    QCOMPARE(fixture::compose(f).colourPanel.Slider4->maximum(), 255);
    QCOMPARE(fixture::compose(f).colourPanel.Slider4->pageStep(), 5);
}

void TestColourising::opening() {
    Colouring w;
    MainWindow& f = *w;
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    QVERIFY(fixture::compose(f).colourPanel.Frame4->isVisible());
    QCOMPARE(f.Text1->text(), compose::colourPanelPrompt);
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QVERIFY(fixture::option(f, 1)->isChecked());
    // The copy went through previewPath, which is gone.
    QVERIFY(!QFile::exists(compose::PreviewPath(fixture::doc(f))));
    QVERIFY(!fixture::compose(f).colourPanel.reduced.isNull());
    // Black and "Positif ou Négatif": the sample shows the negative of the picture.
    QCOMPARE(fixture::compose(f).colourPanel.Picture3->background(), QColor(0, 0, 0));
    QCOMPARE(fixture::same(fixture::compose(f).colourPanel.Picture3->image()),
             expectedSample(f, Qt::black, 0));
    const QImage reduced = fixture::same(fixture::compose(f).colourPanel.reduced);
    QImage negative = reduced;
    negative.invertPixels();
    const QRect inBox(operator_table::centredPixels(
                          fixture::compose(f).colourPanel.Picture3->width(), reduced.width()),
                      operator_table::centredPixels(
                          fixture::compose(f).colourPanel.Picture3->height(), reduced.height()),
                      reduced.width(), reduced.height());
    QCOMPARE(fixture::same(fixture::compose(f).colourPanel.Picture3->image()).copy(inBox),
             negative);

    // A second opening starts again: sliders at 0, the first operator, whatever the last ones.
    chooseColour(f, QColor(10, 20, 30));
    clickOption(fixture::option(f, 4));
    driver::choose(f.menus.colori);
    QCOMPARE(compose::SliderColour(fixture::compose(f).colourPanel), QColor(0, 0, 0));
    QVERIFY(fixture::option(f, 1)->isChecked());
    QCOMPARE(fixture::same(fixture::compose(f).colourPanel.Picture3->image()),
             expectedSample(f, Qt::black, 0));
    // Opening touches neither the working file nor the picture.
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::currentPicture(f), fixture::same(w.picture));
}

void TestColourising::reductionPercentages_data() {
    QTest::addColumn<float>("tpp");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("percent");
    // 4000 x 2000 twips in the 2895 x 1935 box: 72 % and 96 %, so both are 72.
    QTest::newRow("4000 x 2000 twips") << 16.0f << QSize(250, 125) << 72;
    // 1935 / 1500 gives 129 % against 2895 / 1500, 193 %: taller pictures go by the height.
    QTest::newRow("1500 x 1500 twips") << 15.0f << QSize(100, 100) << 129;
    // 2895 / 5790 is exactly a half.
    QTest::newRow("exact half") << 15.0f << QSize(386, 100) << 50;
}

void TestColourising::reductionPercentages() {
    QFETCH(float, tpp);
    QFETCH(QSize, pixels);
    QFETCH(int, percent);
    Colouring w(fixture::pattern(pixels.width(), pixels.height(), 1), tpp);
    MainWindow& f = *w;
    QCOMPARE(fixture::compose(f).colourPanel.percent, percent);
    const imaging::DibHandle reduced =
        imaging::ZoomDIB(fixture::doc(f).current(), percent, percent);
    QCOMPARE(fixture::compose(f).colourPanel.reduced.size(), imaging::DIBImage(reduced).size());
    imaging::DIBFree(reduced);
}

void TestColourising::operatorTable_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("result");
    const QColor black(0, 0, 0), white(255, 255, 255), red(255, 0, 0);
    QTest::newRow("black, Positif ou Négatif") << black << 0 << "negative";
    QTest::newRow("black, Positif et Positif") << black << 1 << "black";
    QTest::newRow("black, Négatif (Positif ou Positif)") << black << 2 << "negative";
    QTest::newRow("black, Négatif et Positif") << black << 3 << "picture";
    QTest::newRow("black, Positif et/ou Positif") << black << 4 << "picture";
    QTest::newRow("black, Positif ou Positif") << black << 5 << "picture";
    QTest::newRow("white, Positif ou Négatif") << white << 0 << "white";
    QTest::newRow("white, Positif et Positif") << white << 1 << "picture";
    QTest::newRow("white, Négatif (Positif ou Positif)") << white << 2 << "black";
    QTest::newRow("white, Négatif et Positif") << white << 3 << "black";
    QTest::newRow("white, Positif et/ou Positif") << white << 4 << "negative";
    QTest::newRow("white, Positif ou Positif") << white << 5 << "white";
    QTest::newRow("red, Positif et Positif") << red << 1 << "red channel";
    // Pure red with the other operators: each channel by the formula (red against 255, green and
    // blue against 0).
    for (int place : {0, 2, 3, 4, 5})
        QTest::addRow("red, %s", operator_table::captions[place]) << red << place << "formula";
}

void TestColourising::operatorTable() {
    QFETCH(QColor, colour);
    QFETCH(int, place);
    QFETCH(QString, result);
    Colouring w;
    MainWindow& f = *w;
    const QString opened = fixture::doc(f).openedPath();
    const imaging::DibHandle before = fixture::doc(f).current();
    chooseColour(f, colour);
    clickOption(fixture::option(f, 1 + place));
    QVERIFY(fixture::option(f, 1 + place)->isChecked());
    QCOMPARE(fixture::compose(f).colourPanel.Picture3->background(), colour);
    QCOMPARE(fixture::same(fixture::compose(f).colourPanel.Picture3->image()),
             expectedSample(f, colour, place));

    QTest::mouseClick(fixture::compose(f).colourPanel.Command2, Qt::LeftButton);
    QImage expected = fixture::same(w.picture);
    if (result == "negative") {
        expected.invertPixels();
    } else if (result == "black" || result == "white") {
        expected.fill(result == "black" ? Qt::black : Qt::white);
    } else if (result == "formula") {
        expected = operator_table::coloured(w.picture, colour.rgb(), place);
    } else if (result == "red channel") {
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                expected.setPixel(x, y, qRgb(qRed(expected.pixel(x, y)), 0, 0));
    }
    QCOMPARE(fixture::workingPicture(f), expected);
    QCOMPARE(fixture::same(f.Picture1->image()), expected);
    QCOMPARE(fixture::same(f.Image1->fullPicture()), expected);
    QCOMPARE(fixture::currentPicture(f), expected);
    QVERIFY(fixture::compose(f).colourPanel.Frame4->isHidden());
    // The refreshed status text, the label kept.
    QVERIFY(f.Text1->text().startsWith(opened + QStringLiteral("        80 x 120 ")));
    QVERIFY(f.Text1->text().endsWith(QStringLiteral("C: d'origine")));
    QCOMPARE(f.Text1->textColour(), colours::darkBlue);
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);

    // Undo gives back the picture from before the colouring.
    QCOMPARE(fixture::doc(f).undoPicture(), before);
    driver::choose(f.menus.defaire);
    QCOMPARE(fixture::workingPicture(f), fixture::same(w.picture));
}

void TestColourising::sampleFollowsEverySliderPosition() {
    Colouring w;
    MainWindow& f = *w;
    // The handle dragged up with the mouse: the sample follows every position it passes, each
    // drawn in full from the reduced copy.
    QList<int> values;
    QList<bool> followed;
    QObject::connect(
        fixture::compose(f).colourPanel.Slider5, &QSlider::valueChanged, &f, [&](int value) {
            values.append(value);
            followed.append(fixture::compose(f).colourPanel.Picture3->background() ==
                                QColor(0, value, 0) &&
                            fixture::same(fixture::compose(f).colourPanel.Picture3->image()) ==
                                expectedSample(f, QColor(0, value, 0), 0));
        });
    const QPoint grip = handleCentre(fixture::compose(f).colourPanel.Slider5);
    sendMouse(fixture::compose(f).colourPanel.Slider5, QEvent::MouseButtonPress, grip);
    for (int up : {10, 40, 100})
        sendMouse(fixture::compose(f).colourPanel.Slider5, QEvent::MouseMove, grip - QPoint(0, up));
    sendMouse(fixture::compose(f).colourPanel.Slider5, QEvent::MouseButtonRelease,
              grip - QPoint(0, 100));
    QCOMPARE(values.size(), 3);
    QVERIFY(values[0] > 0 && values[0] < values[1] && values[1] < values[2]);
    QCOMPARE(followed, (QList<bool>{true, true, true}));
    QCOMPARE(fixture::compose(f).colourPanel.Picture3->background(), QColor(0, values[2], 0));
    keyTo(fixture::compose(f).colourPanel.Slider5, 200);
    // Keys move it too, a step or a page at a time.
    fixture::compose(f).colourPanel.Slider5->setFocus();
    QTest::keyClick(fixture::compose(f).colourPanel.Slider5, Qt::Key_PageUp);
    QTest::keyClick(fixture::compose(f).colourPanel.Slider5, Qt::Key_Up);
    QCOMPARE(fixture::compose(f).colourPanel.Slider5->value(), 206);
    QCOMPARE(fixture::compose(f).colourPanel.Picture3->background(), QColor(0, 206, 0));
    QCOMPARE(fixture::same(fixture::compose(f).colourPanel.Picture3->image()),
             expectedSample(f, QColor(0, 206, 0), 0));
    // An operator clicked redraws at once.
    clickOption(fixture::option(f, 6));
    QCOMPARE(fixture::same(fixture::compose(f).colourPanel.Picture3->image()),
             expectedSample(f, QColor(0, 206, 0), 5));
}

void TestColourising::cancelLeavesEverything() {
    Colouring w;
    MainWindow& f = *w;
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    const imaging::DibHandle currentDib = fixture::doc(f).current();
    const imaging::DibHandle undoDib = fixture::doc(f).undoPicture();
    chooseColour(f, QColor(200, 100, 50));
    clickOption(fixture::option(f, 5));
    QTest::mouseClick(fixture::compose(f).colourPanel.Command1, Qt::LeftButton);
    QVERIFY(fixture::compose(f).colourPanel.Frame4->isHidden());
    QVERIFY(f.Text1->text().isEmpty());
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::doc(f).current(), currentDib);
    QCOMPARE(fixture::doc(f).undoPicture(), undoDib);
    QCOMPARE(fixture::same(f.Image1->fullPicture()), fixture::same(w.picture));
}

void TestColourising::backgroundClickHidesThePanel() {
    Colouring w;
    MainWindow& f = *w;
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    QTest::mouseClick(fixture::compose(f).colourPanel.Frame4, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(fixture::compose(f).colourPanel.Frame4->isHidden());
    QCOMPARE(f.Text1->text(), compose::colourPanelPrompt);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
}

void TestColourising::refusedInTheFailureState() {
    Window w;
    w->show();
    // No picture: opening "Couleurs" shows failureText, and the item then does nothing.
    driver::choose(w->menus.colori);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QVERIFY(fixture::compose(*w).colourPanel.Frame4->isHidden());
}

// A picture more than a hundred times as wide as the sample box reduces to 0 %, which the
// library refuses: the box stays white with no picture, and "Confirmer" works on the full one.
void TestColourising::noReducedCopy() {
    Colouring w(fixture::pattern(20000, 3, 2));
    MainWindow& f = *w;
    QVERIFY(fixture::compose(f).colourPanel.Frame4->isVisible());
    QCOMPARE(fixture::compose(f).colourPanel.percent, 0);
    QVERIFY(fixture::compose(f).colourPanel.reduced.isNull());
    QVERIFY(fixture::compose(f).colourPanel.Picture3->image().isNull());
    QCOMPARE(fixture::compose(f).colourPanel.Picture3->background(), QColor(Qt::white));
    QVERIFY(!QFile::exists(compose::PreviewPath(fixture::doc(f))));
    chooseColour(f, QColor(255, 0, 0));
    QVERIFY(fixture::compose(f).colourPanel.Picture3->image().isNull());
    QCOMPARE(fixture::compose(f).colourPanel.Picture3->background(), QColor(255, 0, 0));
    clickOption(fixture::option(f, 2));
    QTest::mouseClick(fixture::compose(f).colourPanel.Command2, Qt::LeftButton);
    QCOMPARE(fixture::workingPicture(f), operator_table::coloured(w.picture, qRgb(255, 0, 0), 1));
}

void TestColourising::failedWriteKeepsThePicture() {
    Colouring w;
    MainWindow& f = *w;
    const QByteArray working = fixture::fileHash(fixture::doc(f).workingPath());
    const imaging::DibHandle currentDib = fixture::doc(f).current();
    const QImage buffer = fixture::same(f.Picture1->image());
    chooseColour(f, QColor(0, 255, 0));
    {
        const fixture::FileSizeLimit full(1000); // less than the picture
        QTest::mouseClick(fixture::compose(f).colourPanel.Command2, Qt::LeftButton);
    }
    QCOMPARE(f.Text1->text(), shell::failureText);
    QCOMPARE(f.Text1->textColour(), colours::darkRed);
    QCOMPARE(fixture::fileHash(fixture::doc(f).workingPath()), working);
    QCOMPARE(fixture::doc(f).current(), currentDib);
    // The full-size buffer holds the picture again, not the colour layer.
    QCOMPARE(fixture::same(f.Picture1->image()), buffer);
}

// The 8-bit display option works on currentDib without re-reading the working file first; the
// colouring must be what it reduces.
void TestColourising::eightBitOptionKeepsTheColouring() {
    Colouring w;
    MainWindow& f = *w;
    chooseColour(f, QColor(255, 255, 255));
    clickOption(fixture::option(f, 1)); // white, "Positif ou Négatif": all white
    QTest::mouseClick(fixture::compose(f).colourPanel.Command2, Qt::LeftButton);
    driver::choose(f.menus.huitbit);
    QImage white(w.picture.size(), QImage::Format_RGB888);
    white.fill(Qt::white);
    QCOMPARE(fixture::doc(f).colourDepthLabel(), QStringLiteral("256"));
    QCOMPARE(fixture::workingPicture(f), white);
}

QTEST_MAIN(TestColourising)
#include "tst_colourising.moc"
