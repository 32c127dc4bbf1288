#include "filters.h"

#include "document/working_file.h"
#include "platform/picture_buffer.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include <climits>
#include <cmath>

namespace operations {

using document::AssignDib;
using imaging::DibHandle;
using shell::Form1;

namespace {

const QString label24 = QStringLiteral("24 bits");
const QString labelGrey = QStringLiteral("2");
const QString labelHalftone = QStringLiteral("HT");
const QString label8Bit = QStringLiteral("256");

bool blocked(const Form1& form) {
    return shell::FailureShown(form) || form.state.halftoneShown == 1;
}

// The shrink of the halftone: the integer part of 26 / displayScale in single precision.
qint32 halftonePercent(float displayScale) {
    const float p = std::floor(26.0f / displayScale);
    if (!(p >= 0)) return 0; // a scale of 0 or less, or not a number
    if (p >= float(INT_MAX)) return INT_MAX;
    return qint32(p);
}

} // namespace

void Smooth(Form1& form) {
    if (blocked(form)) return;
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    AssignDib(form, form.state.resultDib, imaging::SmoothDIB(form.program.currentDib, 1));
    form.state.colourDepthLabel = label24;
    document::CommitResult(form);
}

void GreyLevels(Form1& form) {
    if (form.state.colourDepthLabel == labelGrey || blocked(form)) return;
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    form.state.colourDepthLabel = labelGrey;
    AssignDib(form, form.state.resultDib, imaging::GrayDIB(form.program.currentDib));
    document::CommitResult(form);
}

void TrueColour(Form1& form) {
    if (form.state.colourDepthLabel == label24 || shell::FailureShown(form)) return;
    if (form.state.halftoneShown == 1) return shell::ShowFailure(form);
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    AssignDib(form, form.state.resultDib, imaging::ExpandToTrueDIB(form.program.currentDib));
    if (form.state.resultDib == 0) return shell::ShowFailure(form);
    form.state.colourDepthLabel = label24;
    document::CommitResult(form);
}

void Halftone(Form1& form) {
    shell::MainWindowState& s = form.state;
    if (s.colourDepthLabel == labelHalftone || shell::FailureShown(form)) return;
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    DibHandle& current = form.program.currentDib;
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
    AssignDib(form, current, imaging::ZoomDIB(s.auxDib, p, p));
    if (current == 0) return shell::ShowFailure(form);
    AssignDib(form, s.resultDib, imaging::HalftoneDIB(current));
    if (s.resultDib == 0) return shell::ShowFailure(form);
    s.halftoneShown = 1;
    s.colourDepthLabel = labelHalftone;
    document::CommitResult(form);
    // The reduced picture served only as the shrink's input.
    AssignDib(form, s.auxDib, 0);
}

void Negative(Form1& form) {
    if (shell::FailureShown(form)) return;
    document::TakeUndoSnapshot(form);
    // DSTINVERT over the whole buffer: each of red, green and blue becomes 255 minus itself. The
    // drawing is in the display's format (32 bits), so palette pictures are inverted by colour,
    // not by index.
    QImage& drawing = form.Picture1->image();
    if (drawing.isNull()) return;
    if (drawing.format() != QImage::Format_RGB32 && drawing.format() != QImage::Format_ARGB32 &&
        drawing.format() != QImage::Format_RGB888 && drawing.format() != QImage::Format_BGR888)
        drawing = drawing.convertToFormat(QImage::Format_RGB32);
    drawing.invertPixels(QImage::InvertRgb);
    const DibHandle saved = imaging::DIBFromImage(drawing);
    imaging::WriteDIBToFile(saved, form.program.workingPath, imaging::FormatBmp);
    imaging::DIBFree(saved);
    shell::RefreshDisplay(form);
}

void OpenBrightnessPanel(Form1& form) {
    if (blocked(form)) return;
    document::TakeUndoSnapshot(form);
    form.Frame1->show();
}

void ApplyBrightnessLevel(Form1& form, int level) {
    shell::ShowBusy(form);
    AssignDib(form, form.program.currentDib, form.state.undoDib);
    form.program.brightnessLevel = qint16(level);
    AssignDib(form, form.state.resultDib,
              imaging::BrightenDIB(form.program.currentDib, form.program.brightnessLevel));
    document::CommitResult(form);
}

} // namespace operations
