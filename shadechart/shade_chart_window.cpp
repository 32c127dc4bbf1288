#include "shade_chart_window.h"

#include "about_window.h"
#include "frame_box.h"
#include "help_window.h"
#include "platform/accessible_window.h"
#include "platform/fonts.h"
#include "platform/twips_placement.h"
#include "shade_chart.h"
#include "swatch.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace shadechart {

namespace {

// Places and sizes in twips, relative to the window (or, for Picture1 to Picture3, to Frame1).
struct Box {
    double left, top, width, height;
};

constexpr double outerWidth = 6690;
constexpr double outerHeight = 3885;

constexpr Box sliderBoxes[6] = {
    {240, 360, 510, 3495},  {840, 360, 510, 3495},  {1440, 360, 510, 3495},
    {4800, 360, 510, 3495}, {5400, 360, 510, 3495}, {6000, 360, 510, 3495},
};
constexpr Box labelBoxes[6] = {
    {360, 120, 615, 375},  {960, 120, 495, 375},  {1560, 120, 615, 375},
    {4920, 120, 615, 375}, {5520, 120, 615, 375}, {6120, 120, 615, 375},
};
constexpr Box commandBoxes[4] = {
    {2160, 120, 1215, 375},
    {3480, 120, 1095, 375},
    {2160, 600, 1215, 375},
    {3480, 600, 1095, 375},
};
const char* const commandCaptions[4] = {"Créer Palette", "Quitter", "A Propos", "Aide"};
constexpr Box frameBox = {2160, 1080, 2415, 2655};
constexpr Box imageBox = {4680, 3720, 255, 135};
constexpr double swatchSide = 375;
constexpr int swatchesInFrame = 3;

// The label colours of red, green and blue.
const QColor labelColours[3] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};

void Name(QWidget& control, const QString& name, bool hasCaption) {
    control.setObjectName(name);
    if (!hasCaption) control.setAccessibleName(name);
}

void SetColour(QWidget& control, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = control.palette();
    palette.setColor(role, colour);
    control.setPalette(palette);
}

} // namespace

ShadeChartWindow::ShadeChartWindow(QuelbrinValues& values, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      values(values) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Quelbrin"));
    platform::MakeAccessibleWindow(*this);
    platform::sizeInTwips(*this, values.twips, outerWidth, outerHeight);
    BuildControls();
    WireEvents();

    // Window load.
    platform::centreOnScreen(*this, values.twips);
    ResetSliders(*this);
    // Both end swatches show their colour from the start (the sliders may not have changed).
    SliderChanged(*this, 1);
    SliderChanged(*this, 4);
}

ShadeChartWindow::~ShadeChartWindow() {
    // The about and help windows are windows of their own (an open one keeps the program
    // running after ShadeChartWindow closes); they go with it when ShadeChartWindow itself is
    // destroyed.
    delete about;
    delete help;
}

AboutWindow* ShadeChartWindow::OpenAbout() const {
    return about;
}
HelpWindow* ShadeChartWindow::OpenHelp() const {
    return help;
}

double ShadeChartWindow::OuterWidthTwips() const {
    return values.twips.fromPixelsX(width());
}
double ShadeChartWindow::OuterHeightTwips() const {
    return values.twips.fromPixelsY(height());
}

void ShadeChartWindow::BuildControls() {
    const platform::Twips& t = values.twips;
    const QFont captionFont = platform::serifFont(8.25, true);

    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(this);
        Name(*label, QStringLiteral("Label%1").arg(i + 1), false);
        label->setFont(captionFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetColour(*label, QPalette::WindowText, labelColours[i % 3]);
        const Box& b = labelBoxes[i];
        platform::placeInTwips(*label, t, b.left, b.top, b.width, b.height);
        labels[i] = label;
    }

    // The sliders lie above the labels, whose boxes reach down over the thumbs' top place.
    for (int i = 0; i < 6; ++i) {
        auto* slider = new QSlider(Qt::Vertical, this);
        Name(*slider, QStringLiteral("Slider%1").arg(i + 1), false);
        slider->setRange(0, 255);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        // 0 at the top; the arrow keys and the wheel move the thumb the way they point.
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
        const Box& b = sliderBoxes[i];
        platform::placeInTwips(*slider, t, b.left, b.top, b.width, b.height);
        sliders[i] = slider;
    }

    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(commandCaptions[i]), this);
        Name(*button, QStringLiteral("Command%1").arg(i + 1), true);
        button->setFont(captionFont);
        const Box& b = commandBoxes[i];
        platform::placeInTwips(*button, t, b.left, b.top, b.width, b.height);
        commands[i] = button;
    }

    Frame1 = new FrameBox(QStringLiteral("Palette"), this);
    Name(*Frame1, QStringLiteral("Frame1"), true);
    Frame1->setFont(platform::serifFont(12, true));
    Frame1->setAutoFillBackground(true);
    SetColour(*Frame1, QPalette::Window, QColor(64, 64, 64));
    SetColour(*Frame1, QPalette::WindowText, QColor(255, 255, 0));
    platform::placeInTwips(*Frame1, t, frameBox.left, frameBox.top, frameBox.width,
                           frameBox.height);

    // Swatch k lies in row (k - 1) div 6 and column (k - 1) mod 6; neighbours overlap by 15
    // twips and share their borders. The first three belong to Frame1 (the same spot, given
    // from the frame), the others to the window, above the frame.
    for (int k = 1; k <= 36; ++k) {
        const int row = (k - 1) / 6;
        const int column = (k - 1) % 6;
        const bool inFrame = k <= swatchesInFrame;
        auto* swatch = new Swatch(inFrame ? static_cast<QWidget*>(Frame1) : this);
        Name(*swatch, QStringLiteral("Picture%1").arg(k), false);
        if (inFrame)
            platform::placeInTwips(*swatch, t, 120 + 360 * column, 360, swatchSide, swatchSide);
        else
            platform::placeInTwips(*swatch, t, 2280 + 360 * column, 1440 + 360 * row, swatchSide,
                                   swatchSide);
        swatch->raise();
        pictures[k - 1] = swatch;
    }

    Image1 = new QLabel(this);
    Name(*Image1, QStringLiteral("Image1"), false);
    platform::placeInTwips(*Image1, t, imageBox.left, imageBox.top, imageBox.width,
                           imageBox.height);
    Image1->hide();
}

void ShadeChartWindow::WireEvents() {
    for (int n = 1; n <= 6; ++n)
        connect(Slider(n), &QSlider::valueChanged, this, [this, n] { SliderChanged(*this, n); });
    connect(Command(1), &QPushButton::clicked, this, [this] { BuildShadeChart(*this); });
    connect(Command(2), &QPushButton::clicked, this, &QWidget::close);
    connect(Command(3), &QPushButton::clicked, this, &ShadeChartWindow::ShowAbout);
    connect(Command(4), &QPushButton::clicked, this, &ShadeChartWindow::ShowHelp);
}

void ShadeChartWindow::ShowAbout() {
    if (!about) about = new AboutWindow(values.twips);
    about->show();
    about->raise();
    about->activateWindow();
}

void ShadeChartWindow::ShowHelp() {
    if (!help) help = new HelpWindow(values.twips);
    help->show();
    help->raise();
    help->activateWindow();
}

} // namespace shadechart
