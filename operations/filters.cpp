#include "filters.h"

#include "slider_panel.h"

#include "document/working_file.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/main_window.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"

#include <climits>
#include <cmath>

namespace operations {

using document::AssignDib;
using document::CommitResult;
using imaging::DibHandle;
using shell::FailureOrHalftone;
using shell::Form1;

namespace {

const QString label24 = QStringLiteral("24 bits");
const QString labelGrey = QStringLiteral("2");
const QString labelHalftone = QStringLiteral("HT");
const QString label8Bit = QStringLiteral("256");

// The shrink of the halftone: the integer part of 26 / displayScale in single precision.
qint32 halftonePercent(float displayScale) {
    const float p = std::floor(26.0f / displayScale);
    if (!(p >= 0)) return 0; // a scale of 0 or less, or not a number
    if (p >= float(INT_MAX)) return INT_MAX;
    return qint32(p);
}

} // namespace

void Smooth(Form1& form) {
    if (FailureOrHalftone(form)) return;
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    AssignDib(form, form.state.resultDib, imaging::SmoothDIB(form.program.currentDib, 1));
    CommitResult(form, {.colourDepthLabel = label24});
}

void GreyLevels(Form1& form) {
    if (form.state.colourDepthLabel == labelGrey || FailureOrHalftone(form)) return;
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    AssignDib(form, form.state.resultDib, imaging::GrayDIB(form.program.currentDib));
    CommitResult(form, {.colourDepthLabel = labelGrey});
}

void TrueColour(Form1& form) {
    if (form.state.colourDepthLabel == label24 || shell::FailureShown(form)) return;
    if (form.state.halftoneShown == 1) return shell::ShowFailure(form);
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    AssignDib(form, form.state.resultDib, imaging::ExpandToTrueDIB(form.program.currentDib));
    CommitResult(form, {.colourDepthLabel = label24});
}

void Halftone(Form1& form) {
    shell::MainWindowState& s = form.state;
    if (s.colourDepthLabel == labelHalftone || shell::FailureShown(form)) return;
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    const DibHandle current = form.program.currentDib;
    if (s.colourDepthLabel != label8Bit) {
        form.program.reduceColourCount = 256;
        form.program.reduceFlag = -1;
        AssignDib(form, s.auxDib, imaging::ReduceDIB(current, 256, -1));
        if (s.auxDib == 0) return shell::ShowFailure(form);
    } else {
        AssignDib(form, s.auxDib, current);
    }
    const qint32 p = halftonePercent(s.displayScale);
    form.program.zoomPercentX = form.program.zoomPercentY = p;
    document::SetCurrent(form, imaging::ZoomDIB(s.auxDib, p, p));
    if (form.program.currentDib == 0) return shell::ShowFailure(form);
    AssignDib(form, s.resultDib, imaging::HalftoneDIB(form.program.currentDib));
    CommitResult(form, {.colourDepthLabel = labelHalftone, .halftoneShown = 1});
    // The reduced picture served only as the shrink's input.
    AssignDib(form, s.auxDib, 0);
}

void Negative(Form1& form) {
    if (shell::FailureShown(form)) return;
    const shell::WaitPointer busy(form);
    document::TakeUndoSnapshot(form);
    // DSTINVERT over the whole picture shown: each of red, green and blue becomes 255 minus
    // itself. The drawing is in the display's format (32 bits), so palette pictures are inverted
    // by colour, not by index.
    QImage shown = form.Picture1->image();
    if (shown.isNull()) return;
    if (shown.format() != QImage::Format_RGB32 && shown.format() != QImage::Format_ARGB32 &&
        shown.format() != QImage::Format_RGB888 && shown.format() != QImage::Format_BGR888)
        shown = shown.convertToFormat(QImage::Format_RGB32);
    const QImage inverted = imaging::InvertedPicture(shown);
    // A picture that cannot be made or saved (a full disk) leaves the working file, the picture
    // and the view as they were; the user is told, as for any other operation.
    if (inverted.isNull() ||
        imaging::WritePictureToFile(inverted, form.program.workingPath, imaging::FormatBmp) == 0)
        return shell::ShowFailure(form);
    // The inverted picture becomes the current one too: a command that does not re-read the
    // working file first (the 8-bit option) must not bring back the picture from before.
    // A 24-bit picture is shared with the new handle, not copied.
    document::SetCurrent(form, imaging::DIBFromImage(inverted));
    shell::AdoptWrittenPicture(form, inverted);
    shell::RefreshDisplay(form);
}

void OpenBrightnessPanel(Form1& form) {
    if (!FailureOrHalftone(form)) OpenSliderPanel(form, form.Frame1);
}

void ApplyBrightnessLevel(Form1& form, int level) {
    StartFromPanelSnapshot(form);
    form.program.brightnessLevel = qint16(level);
    AssignDib(form, form.state.resultDib,
              imaging::BrightenDIB(form.program.currentDib, form.program.brightnessLevel));
    CommitResult(form);
}

} // namespace operations
