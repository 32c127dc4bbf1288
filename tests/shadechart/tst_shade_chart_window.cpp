// ShadeChartWindow: its controls at their places, the start-up state, the 36-swatch gradient and
// the sliders' live updates, on the real widgets.
#include "../support/accessible_window.h"
#include "quelbrin_fixture.h"

#include "platform/twips.h"
#include "shadechart/shade_chart.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace quelbrin_test;
using shadechart::Swatch;

namespace {

// Each entry k, from 0 to 35, matches 255 * k / 35 rounded to the nearest whole number. For
// example, k = 1 gives 7.29, so 7, and k = 17 gives 123.86, so 124. These are the channel values
// expected from 0 up to 255 across the 36 swatches.
const QList<int> greys = {0,   7,   15,  22,  29,  36,  44,  51,  58,  66,  73,  80,
                          87,  95,  102, 109, 117, 124, 131, 138, 146, 153, 160, 168,
                          175, 182, 189, 197, 204, 211, 219, 226, 233, 240, 248, 255};
// Entry k matches 10 + 10 * k / 35 rounded, so the run has the same spacing from 10 to 20. For
// example, k = 3 gives 10.86, so 11, and k = 9 gives 12.57, so 13. None of these values falls
// exactly on a half, so the half-even rule does not affect them.
const QList<int> tenToTwenty = {10, 10, 11, 11, 11, 11, 12, 12, 12, 13, 13, 13,
                                13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16, 17,
                                17, 17, 17, 18, 18, 18, 19, 19, 19, 19, 20, 20};

// The list is taken by value, so the caller's list is not changed. It serves the rows whose
// channel runs from 255 down to 0.
QList<int> reversed(QList<int> values) {
    std::reverse(values.begin(), values.end());
    return values;
}

// Thirty-six copies of one value, for a channel whose two ends are equal, so every swatch keeps
// that value.
QList<int> constant(int value) {
    return QList<int>(36, value);
}

// QFontInfo reports the family actually matched on this machine, not the one requested. The check
// therefore accepts either of the two serif families that may be installed.
bool isInstalledSerif(const QFont& font) {
    const QString family = QFontInfo(font).family();
    return family == "Liberation Serif" || family == "DejaVu Serif";
}

} // namespace

class ShadeChartWindow : public QObject {
    Q_OBJECT
private slots:
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void window();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void controlsLook();
    void startsWithBlackAndWhiteEnds();
    void swatchesRunFromLeftToRight_data();
    void swatchesRunFromLeftToRight();
    void fillSwatchCoversTheWholeBox_data();
    void fillSwatchCoversTheWholeBox();
    void sliderRepaintsOnlyItsEndSwatch();
    void sliderUpdatesWhileDragged();
    void keysMoveTheThumbTheWayTheyPoint();
    void mouseDragsTheThumb_data();
    void mouseDragsTheThumb();
};

// Exact halves go to the even neighbour on both sides of zero. The three quotients are not halves
// and so round to the nearest: 3885 / 255 is about 15.24, giving 15, and 375 / 63 is about 5.95,
// giving 6.
void ShadeChartWindow::roundsHalvesToEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("5.95") << 375.0 / 63 << 6.0;
    QTest::newRow("15.24") << 3885.0 / 255 << 15.0;
    QTest::newRow("30.47") << 7770.0 / 255 << 30.0;
    QTest::newRow("-0.5") << -0.5 << 0.0;
    QTest::newRow("-1.5") << -1.5 << -2.0;
    QTest::newRow("-2.6") << -2.6 << -3.0;
}

void ShadeChartWindow::roundsHalvesToEven() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(platform::roundHalfEven(value), rounded);
}

void ShadeChartWindow::window() {
    Window w;
    QCOMPARE(w.form->windowTitle(), QString(" Quelbrin"));
    support::verifyAccessibleWindow(w.form.get());
    QCOMPARE(w.form->objectName(), QString("Form1"));
    // 6690 x 3885 twips at 15 twips per pixel.
    QCOMPARE(w.form->size(), QSize(446, 259));
    // The form can be minimised but not maximised.
    QVERIFY(!(w.form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.form->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Centred: (screen - window) / 2, computed in twips.
    const QRect screen = w.form->screen()->geometry();
    // Half-even rounding also applies to the centring offset: a screen 1921 pixels wide leaves
    // 1475 spare, and 737.5 rounds to the even 738.
    const int x = int(platform::roundHalfEven((screen.width() - 446) / 2.0));
    const int y = int(platform::roundHalfEven((screen.height() - 259) / 2.0));
    QCOMPARE(w.form->pos(), screen.topLeft() + QPoint(x, y));

    // Another screen: 10 twips per pixel (144 dpi); 388.5 pixels round to the even 388.
    Window dense(10.0);
    QCOMPARE(dense.form->size(), QSize(669, 388));
}

void ShadeChartWindow::controlsAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("pixels"); // inside the parent, at 15 twips per pixel
    // All six sliders share top, width and height; only the left edge in twips differs. Dividing
    // by 15 gives 16 pixels for 240 twips and 400 for 6000.
    for (int i = 0; i < 6; ++i) {
        const int lefts[] = {240, 840, 1440, 4800, 5400, 6000};
        QTest::newRow(qPrintable(QString("Slider%1").arg(i + 1)))
            << QString("Slider%1").arg(i + 1) << "Form1" << QRect(lefts[i] / 15, 24, 34, 233);
    }
    QTest::newRow("Label1") << "Label1"
                            << "Form1" << QRect(24, 8, 41, 25);
    QTest::newRow("Label2") << "Label2"
                            << "Form1" << QRect(64, 8, 33, 25);
    QTest::newRow("Label3") << "Label3"
                            << "Form1" << QRect(104, 8, 41, 25);
    QTest::newRow("Label4") << "Label4"
                            << "Form1" << QRect(328, 8, 41, 25);
    QTest::newRow("Label5") << "Label5"
                            << "Form1" << QRect(368, 8, 41, 25);
    QTest::newRow("Label6") << "Label6"
                            << "Form1" << QRect(408, 8, 41, 25);
    QTest::newRow("Command1") << "Command1"
                              << "Form1" << QRect(144, 8, 81, 25);
    QTest::newRow("Command2") << "Command2"
                              << "Form1" << QRect(232, 8, 73, 25);
    QTest::newRow("Command3") << "Command3"
                              << "Form1" << QRect(144, 40, 81, 25);
    QTest::newRow("Command4") << "Command4"
                              << "Form1" << QRect(232, 40, 73, 25);
    QTest::newRow("Frame1") << "Frame1"
                            << "Form1" << QRect(144, 72, 161, 177);
    QTest::newRow("Image1") << "Image1"
                            << "Form1" << QRect(312, 248, 17, 9);
    // The first three swatches are placed inside the frame; all 36 land on the same grid.
    QTest::newRow("Picture1") << "Picture1"
                              << "Frame1" << QRect(8, 24, 25, 25);
    QTest::newRow("Picture3") << "Picture3"
                              << "Frame1" << QRect(56, 24, 25, 25);
    // Picture4 onwards are children of the form, so their rectangles are in form pixels.
    // Picture1's (8, 24) inside the frame at (144, 72) is (152, 96) on the form, and Picture4 is
    // three 24-pixel steps to its right, at 224.
    QTest::newRow("Picture4") << "Picture4"
                              << "Form1" << QRect(224, 96, 25, 25);
    QTest::newRow("Picture7") << "Picture7"
                              << "Form1" << QRect(152, 120, 25, 25);
    QTest::newRow("Picture36") << "Picture36"
                               << "Form1" << QRect(272, 216, 25, 25);
}

void ShadeChartWindow::controlsAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, pixels);
    Window w;
    // findChild searches recursively, so swatches inside Frame1 are found too; the parent check
    // then pins which widget holds each control.
    auto* control = w.form->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), pixels);
    // Controls without a caption of their own carry their name for the accessibility layer.
    if (!qobject_cast<QPushButton*>(control) && !qobject_cast<QGroupBox*>(control))
        QCOMPARE(control->accessibleName(), name);
}

void ShadeChartWindow::controlsLook() {
    Window w;
    // Swatches one pixel apart overlap by their border; Picture1..3 sit on the same grid.
    for (int k = 1; k <= 36; ++k) {
        const QPoint at = w.form->Picture(k)->mapTo(w.form.get(), QPoint(0, 0));
        QCOMPARE(at, QPoint(152 + 24 * ((k - 1) % 6), 96 + 24 * ((k - 1) / 6)));
    }
    for (int n = 1; n <= 6; ++n) {
        QSlider* s = w.form->Slider(n);
        QCOMPARE(s->orientation(), Qt::Vertical);
        QCOMPARE(s->minimum(), 0);
        QCOMPARE(s->maximum(), 255);
        QCOMPARE(s->singleStep(), 1);
        // A page step of 1 makes clicks on the track move the value by one, the same as an arrow
        // key.
        QCOMPARE(s->pageStep(), 1);
        QVERIFY2(s->invertedAppearance(), "0 is at the top");
        QVERIFY(s->hasTracking());
        // The label colours cycle red, green, blue, so Label1 and Label4 are red. This matches the
        // channel each slider sets at its end of the run.
        const QColor colours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};
        QCOMPARE(w.form->Label(n)->palette().color(QPalette::WindowText), colours[(n - 1) % 3]);
        QVERIFY(isInstalledSerif(w.form->Label(n)->font()));
        QVERIFY(w.form->Label(n)->font().bold());
        QCOMPARE(w.form->Label(n)->font().pointSizeF(), 8.25);
    }
    const QStringList captions = {"Créer Palette", "Quitter", "A Propos", "Aide"};
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(w.form->Command(n)->text(), captions[n - 1]);
        QVERIFY(isInstalledSerif(w.form->Command(n)->font()));
        QVERIFY(w.form->Command(n)->font().bold());
    }
    QGroupBox* frame = w.form->Frame1;
    QCOMPARE(frame->title(), QString("Palette"));
    QCOMPARE(frame->palette().color(QPalette::Window), QColor(64, 64, 64));
    QCOMPARE(frame->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QVERIFY(frame->autoFillBackground());
    QVERIFY(isInstalledSerif(frame->font()));
    QCOMPARE(frame->font().pointSizeF(), 12.0);
    QVERIFY(frame->font().bold());
    QVERIFY(w.form->Image1->isHidden());

    // The frame's dark background and yellow caption really show.
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    // grab() renders the frame into a pixmap. The background is sampled five pixels in from its
    // left and bottom edges.
    const QImage shown = frame->grab().toImage();
    QCOMPARE(shown.pixelColor(5, shown.height() - 6), QColor(64, 64, 64));
    bool yellow = false;
    // The caption lies somewhere in the top 24 rows; both loops stop at the first pure yellow
    // pixel.
    for (int y = 0; y < 24 && !yellow; ++y)
        for (int x = 0; x < shown.width() && !yellow; ++x)
            yellow = shown.pixelColor(x, y) == QColor(255, 255, 0);
    QVERIFY2(yellow, "the caption is drawn in yellow");
}

void ShadeChartWindow::startsWithBlackAndWhiteEnds() {
    Window w;
    for (int n = 1; n <= 6; ++n) {
        // Sliders 1 to 3 set the left swatch and start at 0; sliders 4 to 6 set the right swatch
        // and start at 255, which gives black to white.
        const int value = n <= 3 ? 0 : 255;
        QCOMPARE(w.form->Slider(n)->value(), value);
        QCOMPARE(w.form->Label(n)->text(), QString::number(value));
    }
    QCOMPARE(w.swatchColour(1), QColor(0, 0, 0));
    QCOMPARE(w.swatchColour(36), QColor(255, 255, 255));
}

void ShadeChartWindow::swatchesRunFromLeftToRight_data() {
    QTest::addColumn<Rgb>("left");
    QTest::addColumn<Rgb>("right");
    QTest::addColumn<QList<int>>("red");
    QTest::addColumn<QList<int>>("green");
    QTest::addColumn<QList<int>>("blue");
    QTest::newRow("default black to white")
        << Rgb{0, 0, 0} << Rgb{255, 255, 255} << greys << greys << greys;
    QTest::newRow("white to black") << Rgb{255, 255, 255} << Rgb{0, 0, 0} << reversed(greys)
                                    << reversed(greys) << reversed(greys);
    QTest::newRow("equal colours")
        << Rgb{12, 200, 77} << Rgb{12, 200, 77} << constant(12) << constant(200) << constant(77);
    QTest::newRow("10 to 20, 255 to 0, 7 to 7")
        << Rgb{10, 255, 7} << Rgb{20, 0, 7} << tenToTwenty << reversed(greys) << constant(7);
}

void ShadeChartWindow::swatchesRunFromLeftToRight() {
    QFETCH(Rgb, left);
    QFETCH(Rgb, right);
    QFETCH(QList<int>, red);
    QFETCH(QList<int>, green);
    QFETCH(QList<int>, blue);
    Window w;
    // setColours loads both end colours. Clicking Command1, captioned "Créer Palette", then builds
    // the run of 36 swatches between them.
    w.setColours(left, right);
    w.form->Command(1)->click();
    for (int k = 1; k <= 36; ++k)
        QCOMPARE(w.swatchColour(k), QColor(red[k - 1], green[k - 1], blue[k - 1]));
    // After the run, the state's index is left on the last swatch (35, counting from 0) and the
    // current shade values hold the right-hand colour.
    QCOMPARE(w.form->state.shadeIndex, 35);
    QCOMPARE(w.values.shadeRed, right[0]);
    QCOMPARE(w.values.shadeGreen, right[1]);
    QCOMPARE(w.values.shadeBlue, right[2]);
}

void ShadeChartWindow::fillSwatchCoversTheWholeBox_data() {
    QTest::addColumn<double>("twipsPerPixel");
    QTest::newRow("96 dpi") << 15.0;
    QTest::newRow("144 dpi") << 10.0;
    QTest::newRow("192 dpi") << 7.5;
}

void ShadeChartWindow::fillSwatchCoversTheWholeBox() {
    QFETCH(double, twipsPerPixel);
    Window w(twipsPerPixel);
    Swatch& swatch = *w.form->Picture(20);
    // The fill size is given in twips and converted at each density. Checking every pixel of the
    // surface catches a row or column that the conversion leaves unpainted.
    shadechart::FillSwatch(swatch, w.values.twips, 200, 100, 50);
    const QImage& drawing = swatch.surface();
    QVERIFY(!drawing.isNull());
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            QCOMPARE(drawing.pixelColor(x, y), QColor(200, 100, 50));
}

void ShadeChartWindow::sliderRepaintsOnlyItsEndSwatch() {
    Window w;
    w.setColours({30, 60, 90}, {200, 150, 100});
    w.form->Command(1)->click();
    // The whole run is recorded first, so the checks below can show that a slider changes its end
    // swatch and nothing else.
    QList<QColor> before;
    for (int k = 1; k <= 36; ++k)
        before.append(w.swatchColour(k));

    w.form->Slider(2)->setValue(128);
    QCOMPARE(w.form->Label(2)->text(), QString("128"));
    // Slider2 sets the green of the left end, so swatch 1 goes from (30, 60, 90) to (30, 128, 90)
    // while swatches 2 to 36 keep their colours.
    QCOMPARE(w.swatchColour(1), QColor(30, 128, 90));
    for (int k = 2; k <= 36; ++k)
        QCOMPARE(w.swatchColour(k), before[k - 1]);

    w.form->Slider(6)->setValue(7);
    QCOMPARE(w.form->Label(6)->text(), QString("7"));
    QCOMPARE(w.swatchColour(36), QColor(200, 150, 7));
    // Swatch 1 is left out here because Slider2 has already changed it.
    for (int k = 2; k <= 35; ++k)
        QCOMPARE(w.swatchColour(k), before[k - 1]);
}

void ShadeChartWindow::sliderUpdatesWhileDragged() {
    Window w;
    QSlider* slider = w.form->Slider(5);
    // Holding the slider down and moving its position is a drag without the mouse. With tracking
    // on, value() follows the position, so the label and swatch 36 change on every step before
    // release.
    slider->setSliderDown(true);
    slider->setSliderPosition(40);
    QVERIFY(slider->isSliderDown());
    QCOMPARE(w.form->Label(5)->text(), QString("40"));
    // Slider5 is the green of the right end, which starts white, so swatch 36 becomes (255, 40,
    // 255).
    QCOMPARE(w.swatchColour(36), QColor(255, 40, 255));
    slider->setSliderPosition(41);
    QCOMPARE(w.form->Label(5)->text(), QString("41"));
    QCOMPARE(w.swatchColour(36), QColor(255, 41, 255));
    slider->setSliderDown(false);
    QCOMPARE(slider->value(), 41);
}

void ShadeChartWindow::keysMoveTheThumbTheWayTheyPoint() {
    Window w;
    // With inverted appearance, 0 is at the top. Key_Down therefore moves the thumb down and
    // raises the value from 0 to 1, and Key_Up lowers Slider4 from 255 to 254.
    QTest::keyClick(w.form->Slider(1), Qt::Key_Down);
    QCOMPARE(w.form->Slider(1)->value(), 1);
    QTest::keyClick(w.form->Slider(4), Qt::Key_Up);
    QCOMPARE(w.form->Slider(4)->value(), 254);
    QCOMPARE(w.form->Label(4)->text(), QString("254"));
}

void ShadeChartWindow::mouseDragsTheThumb_data() {
    QTest::addColumn<int>("slider");
    QTest::newRow("Slider1 from the top") << 1;
    QTest::newRow("Slider6 from the bottom") << 6;
}

void ShadeChartWindow::mouseDragsTheThumb() {
    QFETCH(int, slider);
    // Mouse events go to the window, which finds the control under the pointer: nothing may
    // cover a thumb (the labels' boxes reach down to the thumbs at 0).
    Window w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QSlider* s = w.form->Slider(slider);
    const int start = s->value();
    // At value 0 the thumb is at the top, so the press lands 7 pixels below the top edge; at 255
    // it lands 7 pixels above the bottom. The drag then runs 60 pixels away from that end.
    const int thumbY = start == 0 ? 7 : s->height() - 7;
    const QPoint from = s->mapTo(w.form.get(), QPoint(s->width() / 2, thumbY));
    const QPoint to = from + QPoint(0, start == 0 ? 60 : -60);
    QWindow* window = w.form->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Moving halfway first and then to the end makes the pointer travel in steps rather than jump
    // straight to the target.
    QTest::mouseMove(window, from + (to - from) / 2);
    QTest::mouseMove(window, to);
    QVERIFY(s->isSliderDown());
    const int during = s->value();
    QVERIFY2(during != start, "the thumb follows the pointer");
    QCOMPARE(w.form->Label(slider)->text(), QString::number(during));
    // Slider1 drives the red of swatch 1 while green and blue stay at 0. Slider6 drives the blue
    // of swatch 36 while red and green stay at 255.
    QCOMPARE(w.swatchColour(slider <= 3 ? 1 : 36),
             slider <= 3 ? QColor(during, 0, 0) : QColor(255, 255, during));
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    // The release happens where the last move left the pointer, so the value must not change
    // further.
    QCOMPARE(s->value(), during);
}

QTEST_MAIN(ShadeChartWindow)
#include "tst_shade_chart_window.moc"
