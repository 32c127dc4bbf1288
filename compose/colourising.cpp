#include "colourising.h"

#include "overlay.h"
#include "reduced_copy.h"

#include "document/document.h"
#include "imaging/raster_operation.h"
#include "platform/fonts.h"
#include "platform/twips_placement.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/slider_moves.h"
#include "shell/status_line.h"
#include "shell/window_layout.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

namespace compose {

using platform::serifFont;

ColourPanel::ColourPanel(QWidget* canvas, const shell::WindowLayout& windowLayout)
    : layout(windowLayout) {
    const platform::Twips t = layout.twips();
    Frame4 = new shell::PanelFrame(QStringLiteral("Frame4"), QStringLiteral("Couleur"), canvas);
    Frame4->setLook(QColor(128, 255, 255), QColor(0, 0, 255), serifFont(13.5, true));
    platform::placeInTwips(*Frame4, t, 840, 2280, 4695, 5175);
    const struct {
        QLabel** label;
        const char* name;
        const char* caption;
        QColor colour;
        int left;
    } labels[] = {{&Label1, "Label1", " R", QColor(255, 0, 0), 120},
                  {&Label2, "Label2", " V", QColor(0, 192, 0), 600},
                  {&Label3, "Label3", " B", QColor(0, 0, 192), 1080}};
    for (const auto& l : labels) {
        *l.label = new QLabel(QString::fromLatin1(l.caption), Frame4);
        (*l.label)->setObjectName(QString::fromLatin1(l.name));
        (*l.label)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shell::FillBackground(**l.label, l.colour);
        platform::placeInTwips(**l.label, t, l.left, 360, 495, 3855);
    }
    QSlider** sliders[] = {&Slider4, &Slider5, &Slider6};
    for (int i = 0; i < 3; ++i) {
        *sliders[i] =
            shell::MakeSlider(QStringLiteral("Slider%1").arg(4 + i), Qt::Vertical, 0, 255, Frame4);
        platform::placeInTwips(**sliders[i], t, 120 + 480 * i, 720, 390, 3495);
    }

    const OperatorFrame operators = MakeOperatorFrame(QStringLiteral("Frame5"), 1, Frame4);
    Frame5 = operators.frame;
    platform::placeInTwips(*Frame5, t, 1680, 360, 2895, 2655);
    for (int i = 1; i <= 6; ++i) {
        Option[size_t(i)] = operators.buttons[size_t(i - 1)];
        Option[size_t(i)]->setFont(serifFont(i == 3 ? 8.25 : 9.75, i == 3));
        platform::placeInTwips(*Option[size_t(i)], t, 120, 360 * i, 2655, i == 6 ? 375 : 315);
    }
    Picture3 = new shell::ImageView(QStringLiteral("Picture3"), Frame4);
    Picture3->setBackground(Qt::white);
    // The sample is drawn at the box's size in pixels.
    platform::placeSizedInTwips(*Picture3, t, QRectF(1680, 3120, 2895, 1935));
    Command1 = shell::MakeButton(QStringLiteral("Command1"), QStringLiteral("Annuler"), Frame4);
    platform::placeInTwips(*Command1, t, 120, 4320, 1455, 315);
    Command2 = shell::MakeButton(QStringLiteral("Command2"), QStringLiteral("Confirmer"), Frame4);
    platform::placeInTwips(*Command2, t, 120, 4680, 1455, 375);
    Frame4->hide();
}

void ColourPanel::place() {
    platform::placeInTwips(*Frame4, layout.twips(), 20, 600, 4695, 5175);
}

namespace {

// The sample box's place in twips (its size never changes: it takes no picture of its own).
QRectF sampleBox(const ColourPanel& panel) {
    return platform::twipsPlace(*panel.Picture3);
}

std::span<QRadioButton* const, 6> operators(const ColourPanel& panel) {
    return std::span<QRadioButton* const, 6>(&panel.Option[1], 6);
}

// The working file reduced to fit the sample box. One read of the working file gives both the
// picture's size in twips and the picture to reduce.
bool makeReducedCopy(ColourPanel& panel, const document::Document& document) {
    const imaging::DibHandle working = imaging::ReadFileIntoDIB(document.workingPath());
    if (working == 0) return false;
    const QImage full = imaging::DIBImage(working);
    const QRectF box = sampleBox(panel);
    const platform::Twips twips = document.display().layout().pictureTwips();
    panel.percent = std::min(FitPercent(box.width(), WidthInTwips(twips, full)),
                             FitPercent(box.height(), HeightInTwips(twips, full)));
    const QImage reduced =
        ReducedThroughPreviewFile(PreviewPath(document), working, panel.percent, panel.percent);
    imaging::DIBFree(working);
    if (reduced.isNull()) return false;
    panel.reduced = reduced;
    return true;
}

} // namespace

void OpenColourPanel(ColourPanel& panel, document::Document& document) {
    shell::Status& status = document.status();
    if (status.failureShown()) return;
    status.set(colourPanelPrompt, shell::colours::darkBlue);
    // The sample is drawn once, below.
    for (QSlider* slider : {panel.Slider4, panel.Slider5, panel.Slider6})
        shell::SetQuietly(slider, 0);
    panel.Picture3->setImage(QImage());
    panel.Picture3->setBackground(Qt::white);
    panel.Frame4->show();
    panel.Frame4->raise();
    // The panel is seen while the working file is read and reduced for its sample.
    const shell::WaitPointer busy(status.window());
    // Until the new copy stands, no reduced picture: a sample is never drawn from an earlier one.
    panel.reduced = QImage();
    const bool reduced = makeReducedCopy(panel, document);
    // "Positif ou Négatif" each time; its sample only once there is a picture to show, so that a
    // failed reduction leaves the white box.
    panel.Option[1]->setChecked(true);
    if (reduced) DrawColourPreview(panel);
    QFile::remove(PreviewPath(document));
}

QColor SliderColour(const ColourPanel& panel) {
    return QColor(panel.Slider4->value(), panel.Slider5->value(), panel.Slider6->value());
}

void DrawColourPreview(ColourPanel& panel) {
    const platform::Twips twips = panel.layout.pictureTwips();
    const QImage& reduced = panel.reduced;
    const QRectF box = sampleBox(panel);
    panel.overlayX = CentredOffset(box.width(), WidthInTwips(twips, reduced));
    panel.overlayY = CentredOffset(box.height(), HeightInTwips(twips, reduced));
    const QColor colour = SliderColour(panel);
    panel.Picture3->setBackground(colour);
    // The sample fills the box one pixel per device pixel.
    const QSize boxPixels =
        platform::wholeDevicePixels(panel.Picture3->size(), panel.Picture3->devicePixelRatioF());
    if (reduced.isNull() || boxPixels.isEmpty()) return panel.Picture3->setImage(QImage());
    const QImage layer = imaging::SolidPicture(boxPixels.width(), boxPixels.height(), colour.rgb());
    panel.Picture3->setImage(DrawnAtTwips(twips, layer, reduced, panel.overlayX, panel.overlayY,
                                          SelectedOperation(operators(panel))));
}

QImage PrepareColourLayer(ColourPanel& panel, QSize size) {
    QImage layer =
        imaging::SolidPicture(size.width(), size.height(), panel.Picture3->background().rgb());
    if (layer.isNull()) return layer;
    panel.Frame4->hide();
    panel.overlayX = panel.overlayY = 0;
    return layer;
}

void ConfirmColouring(ColourPanel& panel, document::Document& document) {
    // The hourglass while the whole picture is combined; the refresh, or the failure, brings
    // the arrow back.
    const shell::WaitPointer busy(document.status().window());
    document.takeUndoSnapshot();
    // The current picture is the working file's, whatever the window's buffers hold. One that
    // cannot be read would leave the colour alone in the result.
    const QImage picture = PictureOfFile(document.workingPath());
    if (picture.isNull()) return document.status().showFailure();
    QImage layer = PrepareColourLayer(panel, picture.size());
    if (layer.isNull()) return document.status().showFailure();
    // The panel is gone from the screen while the picture is combined.
    shell::PaintNow(document.status().window());
    ApplyOverlay(document, std::move(layer), picture, panel.overlayX, panel.overlayY,
                 SelectedOperation(operators(panel)));
}

void CancelColouring(ColourPanel& panel, document::Document& document) {
    panel.Frame4->hide();
    document.status().clear();
}

} // namespace compose
