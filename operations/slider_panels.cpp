/*
 * Builds the three slider panels hidden on the canvas, places them in twips from the window
 * layout, and resets them when panels hide.
 */
#include "slider_panels.h"

#include "document/document.h"
#include "platform/fonts.h"
#include "platform/twips_placement.h"
#include "shell/controls.h"
#include "shell/slider_moves.h"
#include "shell/window_layout.h"

#include <QSlider>

namespace operations {

using platform::serifFont;

// All three frames are 5055 by 975 twips, so place() can centre them with one formula.
SliderPanels::SliderPanels(QWidget* canvas, const shell::WindowLayout& windowLayout)
    : layout(windowLayout) {
    const platform::Twips t = layout.twips();
    const QColor darkBlue(0, 0, 128);
    auto panel = [&](const char* name, const char* caption, const QColor& background, double left,
                     double top) {
        auto* frame =
            new shell::PanelFrame(QString::fromLatin1(name), QString::fromUtf8(caption), canvas);
        frame->setLook(background, darkBlue, serifFont(13.5, true));
        platform::placeInTwips(*frame, t, left, top, 5055, 975);
        frame->hide();
        return frame;
    };
    // Every slider sits at 120, 360 inside its frame, so Slider7 and Slider3 lie on the same spot
    // of Frame3.
    auto slider = [&](const char* name, int minimum, int maximum, QWidget* frame) {
        QSlider* made =
            shell::MakeSlider(QString::fromLatin1(name), Qt::Horizontal, minimum, maximum, frame);
        platform::placeInTwips(*made, t, 120, 360, 4815, 495);
        return made;
    };
    // Frame1 is built and then Slider1 inside it, so each slider's parent exists before the
    // slider.
    Frame1 = panel("Frame1", "Ajustement de la Luminosité", QColor(0, 255, 0), 1200, 2040);
    Slider1 = slider("Slider1", 0, 200, Frame1);
    Frame2 = panel("Frame2", "De 2 à 256 couleurs", QColor(255, 255, 0), 1560, 4560);
    Slider2 = slider("Slider2", 2, 256, Frame2);
    Frame3 = panel("Frame3", "Zoom (10% à 200%)", QColor(0, 255, 255), 2880, 480);
    Slider7 = slider("Slider7", 10, 200, Frame3);
    Slider3 = slider("Slider3", 10, 200, Frame3);
}

// Integer centring: with widthTwips 12000, the left edge is (12000 - 5055) / 2 = 3472.
void SliderPanels::place() {
    for (shell::PanelFrame* frame : {Frame1, Frame2, Frame3})
        platform::placeInTwips(*frame, layout.twips(), (layout.widthTwips - 5055) / 2, 400, 5055,
                               975);
}

void SliderPanels::hideAll() {
    for (shell::PanelFrame* frame : {Frame1, Frame2, Frame3})
        frame->hide();
    // The values are set quietly, so resting the sliders applies no brightness, colour count or
    // zoom.
    shell::SetQuietly(Slider1, 100);
    shell::SetQuietly(Slider2, 255);
    shell::SetQuietly(Slider3, 100);
    shell::SetQuietly(Slider7, 100);
}

// The snapshot comes first, so each later move of the panel's slider starts again from the picture
// as it was when the panel opened.
void OpenSliderPanel(document::Document& document, shell::PanelFrame& panel) {
    document.takeUndoSnapshot();
    panel.show();
}

} // namespace operations
