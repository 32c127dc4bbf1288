#include "colourising.h"

#include "overlay.h"
#include "reduced_copy.h"

#include "document/working_file.h"
#include "imaging/raster_operation.h"
#include "shell/controls.h"
#include "shell/long_step.h"
#include "shell/main_window.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"

#include "platform/twips_placement.h"

#include <QFile>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace compose {

using shell::Form1;

namespace {

// The sample box's place in twips (its size never changes: it takes no picture of its own).
QRectF sampleBox(const Form1& form) {
    return platform::twipsPlace(*form.Picture3);
}

// Image2 takes the picture and sizes itself to it.
void holdReducedPicture(Form1& form, const QImage& picture) {
    form.Image2->setImage(picture);
    form.Image2->resize(picture.size());
}

// The working file reduced to fit the sample box, into Image2. One read of the working file
// gives both the picture's size in twips and the picture to reduce.
bool makeReducedCopy(Form1& form) {
    const imaging::DibHandle working = imaging::ReadFileIntoDIB(form.program.workingPath);
    if (working == 0) return false;
    const QImage full = imaging::DIBImage(working);
    const QRectF box = sampleBox(form);
    const qint32 percent = std::min(FitPercent(box.width(), WidthInTwips(form, full)),
                                    FitPercent(box.height(), HeightInTwips(form, full)));
    form.program.zoomPercentX = form.program.zoomPercentY = percent;
    const QImage reduced = ReducedThroughPreviewFile(form, working, percent, percent);
    imaging::DIBFree(working);
    if (reduced.isNull()) return false;
    holdReducedPicture(form, reduced);
    return true;
}

} // namespace

void OpenColourPanel(Form1& form) {
    if (shell::FailureShown(form)) return;
    shell::SetStatus(form, colourPanelPrompt, shell::colours::darkBlue);
    for (QSlider* slider : {form.Slider4, form.Slider5, form.Slider6}) {
        const QSignalBlocker quiet(slider); // the sample is drawn once, below
        slider->setValue(0);
    }
    form.Picture3->setImage(QImage());
    form.Picture3->setBackground(Qt::white);
    form.Frame4->show();
    form.Frame4->raise();
    // The panel is seen while the working file is read and reduced for its sample.
    const shell::WaitPointer busy(form);
    // Until the new copy stands, no reduced picture: a sample is never drawn from an earlier one.
    holdReducedPicture(form, QImage());
    const bool reduced = makeReducedCopy(form);
    // "Positif ou Négatif" each time; its sample only once there is a picture to show, so that a
    // failed reduction leaves the white box.
    form.Option[1]->setChecked(true);
    if (reduced) DrawColourPreview(form);
    QFile::remove(PreviewPath(form));
}

QColor SliderColour(const Form1& form) {
    return QColor(form.Slider4->value(), form.Slider5->value(), form.Slider6->value());
}

void DrawColourPreview(Form1& form) {
    shell::MainWindowState& s = form.state;
    const QImage& reduced = form.Image2->image();
    const QRectF box = sampleBox(form);
    s.overlayX = CentredOffset(box.width(), WidthInTwips(form, reduced));
    s.overlayY = CentredOffset(box.height(), HeightInTwips(form, reduced));
    const QColor colour = SliderColour(form);
    form.Picture3->setBackground(colour);
    const QSize boxPixels = form.Picture3->size();
    if (reduced.isNull() || boxPixels.isEmpty()) return form.Picture3->setImage(QImage());
    const QImage layer = imaging::SolidPicture(boxPixels.width(), boxPixels.height(), colour.rgb());
    form.Picture3->setImage(
        DrawnAtTwips(form, layer, reduced, s.overlayX, s.overlayY, SelectedOperation(form, 1)));
}

QImage PrepareColourLayer(Form1& form, QSize size) {
    QImage layer =
        imaging::SolidPicture(size.width(), size.height(), form.Picture3->background().rgb());
    if (layer.isNull()) return layer;
    form.Frame4->hide();
    form.state.overlayX = form.state.overlayY = 0;
    return layer;
}

void ConfirmColouring(Form1& form) {
    // The hourglass while the whole picture is combined; the refresh, or the failure, brings
    // the arrow back.
    const shell::WaitPointer busy(form);
    document::TakeUndoSnapshot(form);
    // The current picture is the working file's, whatever the window's buffers hold. One that
    // cannot be read would leave the colour alone in the result.
    const QImage picture = PictureOfFile(form.program.workingPath);
    if (picture.isNull()) return shell::ShowFailure(form);
    QImage layer = PrepareColourLayer(form, picture.size());
    if (layer.isNull()) return shell::ShowFailure(form);
    // The panel is gone from the screen while the picture is combined.
    shell::PaintNow(form);
    ApplyOverlay(form, std::move(layer), picture, form.state.overlayX, form.state.overlayY,
                 SelectedOperation(form, 1));
}

void CancelColouring(Form1& form) {
    form.Frame4->hide();
    form.Text1->clear();
}

} // namespace compose
