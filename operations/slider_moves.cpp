#include "slider_moves.h"

#include <QSlider>

#include <memory>

namespace operations {

// QAbstractSlider::actionTriggered comes for every user action (and never for setValue), after
// sliderPosition took the new place and before value follows it.

void OnEveryUserPosition(QSlider* slider, std::function<void(int)> apply) {
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider, apply](int) {
        const int position = slider->sliderPosition();
        if (position != slider->value()) apply(position);
    });
}

void OnUserMoveEnd(QSlider* slider, std::function<void(int)> apply) {
    auto pressedAt = std::make_shared<int>(0);
    QObject::connect(slider, &QAbstractSlider::sliderPressed, slider,
                     [slider, pressedAt] { *pressedAt = slider->value(); });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [slider, pressedAt, apply] {
        if (slider->value() != *pressedAt) apply(slider->value());
    });
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider, apply](int) {
        if (slider->isSliderDown()) return; // a drag: applied when it ends
        const int position = slider->sliderPosition();
        if (position != slider->value()) apply(position);
    });
}

} // namespace operations
