/*
 * Returns the panels to rest: five frames hidden, four sliders reset and the three timers stopped,
 * all without running any slider's handler.
 */
#include "hide_panels.h"

#include "controls.h"
#include "main_window.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

namespace shell {

namespace {
void setQuietly(QSlider* slider, int value) {
    // Signals stay blocked only until this scope ends, so later moves by the user still reach the
    // handlers.
    const QSignalBlocker blocker(slider);
    slider->setValue(value);
}
} // namespace

void HidePanels(Form1& form) {
    for (PanelFrame* frame : {form.Frame1, form.Frame2, form.Frame3, form.Frame4, form.Frame6})
        frame->hide();
    setQuietly(form.Slider1, 100);
    setQuietly(form.Slider2, 255);
    setQuietly(form.Slider3, 100);
    setQuietly(form.Slider7, 100);
    form.Timer1->stop();
    form.Timer2->stop();
    form.Timer3->stop();
}

} // namespace shell
