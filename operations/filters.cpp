#include "filters.h"

#include "slider_panels.h"

#include "document/operation.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/status_line.h"

#include <climits>
#include <cmath>

namespace operations {

using document::Document;
using document::FailureOrHalftone;
using document::Run;
using imaging::DibHandle;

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

void Smooth(Document& document) {
    Run(document, {.refused = FailureOrHalftone,
                   .routine = [](DibHandle current) { return imaging::SmoothDIB(current, 1); },
                   .result = {.colourDepthLabel = label24}});
}

void GreyLevels(Document& document) {
    Run(document, {.refused =
                       [](const Document& d) {
                           return d.colourDepthLabel() == labelGrey || FailureOrHalftone(d);
                       },
                   .routine = [](DibHandle current) { return imaging::GrayDIB(current); },
                   .result = {.colourDepthLabel = labelGrey}});
}

void TrueColour(Document& document) {
    if (document.colourDepthLabel() == label24 || document.status().failureShown()) return;
    if (document.halftoneShown()) return document.status().showFailure();
    Run(document, {.routine = [](DibHandle current) { return imaging::ExpandToTrueDIB(current); },
                   .result = {.colourDepthLabel = label24}});
}

void Halftone(Document& document) {
    if (document.colourDepthLabel() == labelHalftone) return;
    const bool reduce = document.colourDepthLabel() != label8Bit;
    const qint32 p = halftonePercent(document.display().scale());
    Run(document, {.refused = document::FailureShown,
                   .routine = [reduce, p](DibHandle current) -> DibHandle {
                       const DibHandle reduced =
                           reduce ? imaging::ReduceDIB(current, 256, -1) : current;
                       if (reduced == 0) return 0;
                       const DibHandle shrunk = imaging::ZoomDIB(reduced, p, p);
                       if (reduced != current) imaging::DIBFree(reduced);
                       if (shrunk == 0) return 0;
                       const DibHandle result = imaging::HalftoneDIB(shrunk);
                       imaging::DIBFree(shrunk);
                       return result;
                   },
                   .result = {.colourDepthLabel = labelHalftone, .halftoneShown = true}});
}

void Negative(Document& document) {
    if (document.status().failureShown()) return;
    const shell::WaitPointer busy(document.status().window());
    document.takeUndoSnapshot();
    // DSTINVERT over the whole picture shown: each of red, green and blue becomes 255 minus
    // itself. The drawing is in the display's format (32 bits), so palette pictures are inverted
    // by colour, not by index.
    QImage shown = document.display().currentPicture();
    if (shown.isNull()) return;
    if (shown.format() != QImage::Format_RGB32 && shown.format() != QImage::Format_ARGB32 &&
        shown.format() != QImage::Format_RGB888 && shown.format() != QImage::Format_BGR888)
        shown = shown.convertToFormat(QImage::Format_RGB32);
    // A picture that cannot be made or written (a full disk) leaves the working file, the picture
    // and the view as they were; the user is told, as for any other operation. The inverted
    // picture becomes the current one too: a command that does not re-read the working file
    // first (the 8-bit option) must not bring back the picture from before.
    document.commitPicture(imaging::InvertedPicture(shown));
}

void OpenBrightnessPanel(Document& document, shell::PanelFrame& panel) {
    if (!document.failureOrHalftone()) OpenSliderPanel(document, panel);
}

void ApplyBrightnessLevel(Document& document, int level) {
    Run(document, {.from = document::From::PanelSnapshot, .routine = [level](DibHandle current) {
                       return imaging::BrightenDIB(current, qint16(level));
                   }});
}

} // namespace operations
