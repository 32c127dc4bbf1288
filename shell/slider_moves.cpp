#include "slider_moves.h"

#include <QSignalBlocker>
#include <QSlider>

#include <memory>

namespace shell {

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

void OnEveryNotification(QSlider* slider, std::function<void()> apply) {
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, apply);
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, apply);
}

void SetQuietly(QSlider* slider, int value) {
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

} // namespace shell
