/*
 * The wave window: two coloured frames of controls, one for the rows (Option1/2, VWave, VEnergy)
 * and one for the columns (Option3/4, HWave, HEnergy), plus a preview and the Confirmer and
 * Annuler buttons. After construction, LoadWaveSource must run before the window is shown: it
 * places the window, quietly resets the bars, and reads the working file into sourcePicture. Each
 * option click or bar change goes through renderFromControls and RenderWaves, which build a
 * full-size WavePlan, keep it in lastPlan and repaint the preview from it. Confirm renders that
 * last plan at full size into destPicture, reusing bufferRows, and puts the result on the
 * clipboard.
 */
#include "wave_window.h"

#include "imaging/dib.h"
#include "platform/accessible_window.h"
#include "platform/clipboard_image.h"
#include "platform/fonts.h"
#include "platform/twips_placement.h"
#include "shell/controls.h"
#include "shell/long_step.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace operations {

namespace {

// The window's and the first frame's design widths and the window's height, in twips: the
// preview is centred in the space right of the frames.
constexpr double windowWidth = 7695;
constexpr double windowHeight = 4830;
constexpr double frameWidth = 2535;
// The preview's design size, kept for a picture that fits in 320 x 240 pixels.
constexpr double previewWidth = 3375;
constexpr double previewHeight = 1935;

// QColor::name gives the "#rrggbb" form a style sheet accepts.
QString colourName(const QColor& colour) {
    return colour.name();
}

// A frame's option buttons and labels wear the frame's colours.
QString insideLook(const char* kind, const QColor& background, const QColor& text) {
    // For the first frame, insideLook("QLabel", ...) gives "QLabel { background-color: #ffffc0;
    // color: #800000; }".
    return QStringLiteral("%1 { background-color: %2; color: %3; }")
        .arg(QLatin1String(kind), colourName(background), colourName(text));
}

// The single and page steps are both 1, so a click on the track moves the value by one, just as an
// arrow does.
QScrollBar* makeScrollBar(const QString& name, int minimum, int maximum, int value,
                          QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setAccessibleName(name);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(value);
    // A change is the end of a move: a drag applies when the handle is let go, as a click on an
    // arrow or on the track, a key or a value set by the accessibility layer applies at once.
    bar->setTracking(false);
    return bar;
}

} // namespace

// The one-pixel box border sits outside contentsRect, which is the only area the picture is
// painted in.
WavePreview::WavePreview(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Image1"));
    setAccessibleName(QStringLiteral("Image1"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

// Sizing in device pixels lets a preview rendered at this size meet the screen one to one on a
// high-density display.
QSize WavePreview::pictureSize() const {
    // Never over the border.
    return platform::wholeDevicePixels(contentsRect().size(), devicePixelRatioF());
}

void WavePreview::setPicture(const QImage& picture) {
    // Converted once for painting: a paint only copies the small preview to the screen.
    shown = picture.convertToFormat(QImage::Format_RGB32);
    update();
}

// A picture of exactly the device size is drawn at its own pixels divided by the ratio, so it is
// not resampled; any other size is stretched to fill the contents.
void WavePreview::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (shown.isNull()) return;
    QPainter painter(this);
    const QRect inside = contentsRect();
    if (shown.size() == pictureSize())
        painter.drawImage(QRectF(inside.topLeft(), QSizeF(shown.size()) / devicePixelRatioF()),
                          shown, QRectF(shown.rect()));
    else
        painter.drawImage(inside, shown);
}

// The window has a fixed size in twips and is deleted on close, which empties the host's QPointer
// so a later item opens a new window.
WaveWindow::WaveWindow(const platform::Twips& windowTwips, const QString& workingFile,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      twips(windowTwips), workingPath(workingFile) {
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Pour déformer l'image, déplacez les curseurs"));
    platform::MakeAccessibleWindow(*this);
    setFont(platform::serifFont(12, true));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(128, 128, 0));
    setPalette(look);
    platform::sizeInTwips(*this, twips, windowWidth, windowHeight);
    setFixedSize(size());

    // Every control is placed in twips relative to its parent, either the window or its frame.
    auto place = [this](QWidget* control, double left, double top, double width, double height) {
        platform::placeInTwips(*control, twips, left, top, width, height);
    };

    // The two frames differ by their caption, colours and top.
    struct FrameControls {
        shell::PanelFrame*& frame;
        QRadioButton*& sine;
        QRadioButton*& cosine;
        QLabel*& wavesLabel;
        QScrollBar*& waves;
        QLabel*& strengthLabel;
        QScrollBar*& strength;
        const char* names[7];
        const char* caption;
        QColor background;
        QColor text;
        double top;
    };
    // The frames differ only by this table: the row frame sits at 120 twips from the top, the
    // column frame at 2160.
    FrameControls frames[] = {
        {Frame1,
         Option1,
         Option2,
         Label1,
         VWave,
         Label2,
         VEnergy,
         {"Frame1", "Option1", "Option2", "Label1", "VWave", "Label2", "VEnergy"},
         "Déformation verticale",
         QColor(255, 255, 192),
         QColor(128, 0, 0),
         120},
        {Frame2,
         Option3,
         Option4,
         Label3,
         HWave,
         Label4,
         HEnergy,
         {"Frame2", "Option3", "Option4", "Label3", "HWave", "Label4", "HEnergy"},
         "Déformation horizontale",
         QColor(192, 255, 192),
         QColor(0, 128, 0),
         2160},
    };
    // The options and labels use this smaller font; the frame captions and buttons use 9.75.
    const QFont small = platform::serifFont(8.25, true);
    for (FrameControls& f : frames) {
        f.frame = new shell::PanelFrame(QString::fromLatin1(f.names[0]),
                                        QString::fromUtf8(f.caption), this);
        f.frame->setLook(f.background, f.text, platform::serifFont(9.75, true));
        place(f.frame, 120, f.top, 2535, 1935);

        const QString optionLook = insideLook("QRadioButton", f.background, f.text);
        f.sine = new QRadioButton(QStringLiteral("Sinus"), f.frame);
        f.cosine = new QRadioButton(QStringLiteral("Cosinus"), f.frame);
        const struct {
            QRadioButton* button;
            const char* name;
            double left;
        } options[] = {{f.sine, f.names[1], 120}, {f.cosine, f.names[2], 1320}};
        for (const auto& o : options) {
            o.button->setObjectName(QString::fromLatin1(o.name));
            o.button->setFont(small);
            o.button->setStyleSheet(optionLook);
            place(o.button, o.left, 360, 1095, 285);
        }

        const QString labelLook = insideLook("QLabel", f.background, f.text);
        f.wavesLabel = new QLabel(QStringLiteral("Nombre de vagues: 1"), f.frame);
        f.strengthLabel = new QLabel(QStringLiteral("Puissance: 0"), f.frame);
        const struct {
            QLabel* label;
            const char* name;
            double top;
        } labels[] = {{f.wavesLabel, f.names[3], 720}, {f.strengthLabel, f.names[5], 1320}};
        for (const auto& l : labels) {
            l.label->setObjectName(QString::fromLatin1(l.name));
            l.label->setFont(small);
            l.label->setStyleSheet(labelLook);
            place(l.label, 120, l.top, 2295, 255);
        }
        // Waves run 1 to 20; strength runs 0 to 100 and starts at 50, which renderFromControls
        // turns into a shift of 0.
        f.waves = makeScrollBar(QString::fromLatin1(f.names[4]), 1, 20, 1, f.frame);
        place(f.waves, 120, 960, 2295, 255);
        f.strength = makeScrollBar(QString::fromLatin1(f.names[6]), 0, 100, 50, f.frame);
        place(f.strength, 120, 1560, 2295, 255);
    }

    Command1 = new QPushButton(QStringLiteral("Confirmer"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Annuler"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* button : {Command1, Command2})
        button->setFont(platform::serifFont(9.75, true));
    place(Command1, 120, 4200, 1215, 495);
    place(Command2, 1440, 4200, 1215, 495);

    Image1 = new WavePreview(this);
    place(Image1, 2760, 120, previewWidth, previewHeight);

    // The rows start with a cosine, the columns with a sine.
    Option2->setChecked(true);
    // These defaults match WaveSettings' (rowSine and columnCosine false), so the first preview,
    // built from default settings, agrees with the buttons.
    Option3->setChecked(true);

    // clicked also fires on the option that is already checked, which renders the same settings
    // again.
    for (QRadioButton* option : {Option1, Option2, Option3, Option4})
        connect(option, &QRadioButton::clicked, this, [this] { renderFromControls(); });
    const struct {
        QScrollBar* bar;
        QLabel* label;
        const char* text;
        int offset;
    } changes[] = {{VWave, Label1, "Nombre de vagues: ", 0},
                   {HWave, Label3, "Nombre de vagues: ", 0},
                   {VEnergy, Label2, "Puissance: ", -50},
                   {HEnergy, Label4, "Puissance: ", -50}};
    // The label shows value plus offset: a strength bar at 70 reads "Puissance: 20", and a wave
    // bar at 3 reads "Nombre de vagues: 3".
    for (const auto& c : changes)
        connect(c.bar, &QScrollBar::valueChanged, this,
                [this, label = c.label, text = QString::fromLatin1(c.text),
                 offset = c.offset](int value) {
                    renderFromControls();
                    label->setText(text + QString::number(value + offset));
                });
    connect(Command1, &QPushButton::clicked, this, [this] { Confirm(); });
    // close deletes the window through WA_DeleteOnClose; nothing is put on the clipboard.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

// Returns false when the working file cannot be read; the caller then deletes the window.
bool WaveWindow::LoadWaveSource() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    // The window is placed 600 by 1200 twips from the top-left of its screen, or of the primary
    // screen when it has none yet.
    move(origin + QPoint(twips.toPixelsX(600), twips.toPixelsY(1200)));

    const std::pair<QScrollBar*, int> starts[] = {
        {VEnergy, 50}, {HEnergy, 50}, {VWave, 1}, {HWave, 1}};
    // The signals are blocked so that resetting a bar does not render with a picture that is not
    // yet loaded.
    for (const auto& [bar, value] : starts) {
        const QSignalBlocker quiet(bar);
        bar->setValue(value);
    }

    // Everything is cleared first, so a failed read leaves no earlier picture, plan or buffers
    // behind.
    sourcePicture = QImage();
    destPicture = QImage();
    bufferRows = imaging::RowRing();
    lastPlan = WavePlan();
    waveRendered = 0;
    // The image library's reader: the working file is one of its own BMP files.
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(workingPath);
    const QImage read = imaging::DIBImage(dib);
    imaging::DIBFree(dib);
    if (!read.isNull()) sourcePicture = read.convertToFormat(QImage::Format_BGR888);
    // On failure the preview is emptied.
    if (sourcePicture.isNull()) {
        Image1->setPicture(QImage());
        return false;
    }

    // The preview keeps the picture's proportions within 320 x 240 pixels; a picture that fits
    // there keeps the preview's design size, stretched to it.
    const int width = sourcePicture.width();
    const int height = sourcePicture.height();
    // With 640 x 480, b and c are both 0.5, giving 320 x 240; with 1000 x 200, b is 1.2 and c is
    // 0.32, giving 320 x 64; with 200 x 100, both exceed 1, so the design size is used. Exactly
    // 320 x 240 takes the scaled branch with s = 1.
    const double b = 240.0 / height;
    const double c = 320.0 / width;
    if (b > 1 && c > 1) {
        placePreview(twips.toPixelsX(previewWidth), twips.toPixelsY(previewHeight));
    } else {
        const double s = std::min(b, c);
        placePreview(std::max(1, int(platform::roundHalfEven(width * s))),
                     std::max(1, int(platform::roundHalfEven(height * s))));
    }
    // The first preview uses default settings, whose amplitudes are zero, so it shows the picture
    // undeformed; waveRendered stays 0.
    Image1->setPicture(DeformedPreview(sourcePicture, WavePlan(width, height, WaveSettings{}),
                                       Image1->pictureSize()));
    return true;
}

// The preview is centred across the space right of the first frame and down the window, then
// raised by 13 pixels.
void WaveWindow::placePreview(int widthPixels, int heightPixels) {
    const double width = twips.fromPixelsX(widthPixels);
    const double height = twips.fromPixelsY(heightPixels);
    const double left = (windowWidth - frameWidth - width) / 2 + frameWidth;
    const double top = (windowHeight - height) / 2 - twips.fromPixelsY(13);
    platform::placeSizedInTwips(*Image1, twips, QPointF(left, top),
                                QSize(widthPixels, heightPixels));
}

// A strength bar's value v becomes an amplitude of 50 - v: 0 gives 50, 50 gives 0, and 100 gives
// -50.
void WaveWindow::renderFromControls() {
    RenderWaves(VWave->value(), HWave->value(), 50 - VEnergy->value(), 50 - HEnergy->value());
}

// The plan is built at the picture's full size, not the preview's, so Confirm can render lastPlan
// as it is.
void WaveWindow::RenderWaves(double V, double Wn, double Av, double Ah) {
    if (sourcePicture.isNull()) return;
    WaveSettings settings;
    settings.rowWaves = V;
    settings.columnWaves = Wn;
    settings.rowAmplitude = Av;
    settings.columnAmplitude = Ah;
    settings.rowSine = Option1->isChecked();
    settings.columnCosine = Option4->isChecked();
    lastPlan = WavePlan(sourcePicture.width(), sourcePicture.height(), settings);
    // Marks that lastPlan comes from the controls; until then result and Confirm do nothing.
    waveRendered = 1;
    Image1->setPicture(DeformedPreview(sourcePicture, lastPlan, Image1->pictureSize()));
}

// destPicture and bufferRows are members, so when the plan and picture size are unchanged a second
// confirm renders into memory that already exists.
QImage WaveWindow::result() {
    if (waveRendered != 1) return {};
    if (!DeformInto(sourcePicture, lastPlan, destPicture, bufferRows)) return {};
    return destPicture;
}

// Before any control has changed, Confirm does nothing. A full-size render that fails puts nothing
// on the clipboard and shows no message.
void WaveWindow::Confirm() {
    if (waveRendered != 1) return;
    const shell::WaitPointer busy(*this);
    const QImage dest = result();
    if (!dest.isNull()) platform::PutClipboardImage(dest);
}

} // namespace operations
