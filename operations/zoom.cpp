/*
 * Opens the one shared panel, Frame3, as either zoom or resampling, and applies a chosen
 * percentage to the picture as it was when the panel opened.
 */
#include "zoom.h"

#include "slider_panels.h"

#include "document/operation.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/status_line.h"

#include <QSlider>

namespace operations {

void OpenZoomPanel(document::Document& document, SliderPanels& panels, ZoomPanel panel) {
    // An error already on the status line leaves the panel closed and its caption and sliders
    // untouched.
    if (document.status().failureShown()) return;
    const bool zoom = panel == ZoomPanel::Zoom;
    panels.Frame3->setTitle(zoom ? QStringLiteral("Zoom (10 à 200%)")
                                 : QStringLiteral("Rééchantillonnage (10 à 200%)"));
    // Only one slider shows at a time: Slider7 for zoom, Slider3 for resampling.
    panels.Slider7->setVisible(zoom);
    panels.Slider3->setVisible(!zoom);
    OpenSliderPanel(document, *panels.Frame3);
    document.display().keepActualSize();
}

void ApplyZoomPercent(document::Document& document, int percent) {
    // Starting from the panel's snapshot keeps slider moves from compounding: 50 and then 200
    // gives twice the original size, not its full size.
    document::Run(document, {.from = document::From::PanelSnapshot,
                             .routine = [percent](imaging::DibHandle current) {
                                 return imaging::ZoomDIB(current, percent, percent);
                             }});
}

} // namespace operations
