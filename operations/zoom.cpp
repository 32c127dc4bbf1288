#include "zoom.h"

#include "slider_panel.h"

#include "document/working_file.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include <QSlider>

namespace operations {

using document::AssignDib;
using shell::Form1;

void OpenZoomPanel(Form1& form, ZoomPanel panel) {
    if (shell::FailureShown(form)) return;
    const bool zoom = panel == ZoomPanel::Zoom;
    form.Frame3->setTitle(zoom ? QStringLiteral("Zoom (10 à 200%)")
                               : QStringLiteral("Rééchantillonnage (10 à 200%)"));
    form.Slider7->setVisible(zoom);
    form.Slider3->setVisible(!zoom);
    OpenSliderPanel(form, form.Frame3);
    form.state.zoomPanelOpen = 1;
}

void ApplyZoomPercent(Form1& form, int percent) {
    StartFromPanelSnapshot(form);
    form.program.zoomPercentX = percent;
    ApplyZoom(form);
}

void ApplyZoom(Form1& form) {
    form.program.zoomPercentY = form.program.zoomPercentX;
    shell::ShowBusy(form);
    AssignDib(form, form.state.resultDib,
              imaging::ZoomDIB(form.program.currentDib, form.program.zoomPercentX,
                               form.program.zoomPercentY));
    document::CommitResult(form);
}

} // namespace operations
