#include "slider_panel.h"

#include "document/working_file.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include <QSlider>

#include <memory>

namespace operations {

void OpenSliderPanel(shell::Form1& form, shell::PanelFrame* panel) {
    document::TakeUndoSnapshot(form);
    panel->show();
}

void StartFromPanelSnapshot(shell::Form1& form) {
    shell::ShowBusy(form);
    document::SetCurrent(form, form.state.undoDib);
}

// valueChanged comes for every change of the value but those made under a signal blocker; while
// the handle is dragged with tracking on it follows the handle (isSliderDown() tells).

void OnEveryUserPosition(QSlider* slider, std::function<void(int)> apply) {
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, std::move(apply));
}

void OnUserMoveEnd(QSlider* slider, std::function<void(int)> apply) {
    auto pressedAt = std::make_shared<int>(0);
    QObject::connect(slider, &QAbstractSlider::sliderPressed, slider,
                     [slider, pressedAt] { *pressedAt = slider->value(); });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [slider, pressedAt, apply] {
        if (slider->value() != *pressedAt) apply(slider->value());
    });
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [slider, apply](int value) {
        if (!slider->isSliderDown()) apply(value); // a drag applies when it ends
    });
}

} // namespace operations
