// The single-image operations: rotation and mirrors, the filters, colour reduction and the colour
// options, zoom and resampling, and the sliders of their panels. Sliders apply only what the user
// moves: Slider1 and Slider3 every position during a move, Slider2 and Slider7 when a move ends.
#include "wiring.h"

#include "operations/colour_reduction.h"
#include "operations/filters.h"
#include "operations/rotation.h"
#include "operations/slider_moves.h"
#include "operations/zoom.h"
#include "shell/main_window.h"

#include <QAction>

namespace app {

using namespace operations;

void WireOperationItems(shell::Form1& form) {
    shell::Form1* f = &form;
    const shell::MenuBar& m = form.menus;
    auto on = [f](QAction* item, void (*handler)(shell::Form1&)) {
        QObject::connect(item, &QAction::triggered, f, [f, handler] { handler(*f); });
    };
    const struct {
        QAction* item;
        int angle;
    } rotations[] = {{m.Cadix, 90}, {m.C420, 180}, {m.De70, 270},
                     {m.G90, 270},  {m.G180, 180}, {m.G270, 90}};
    for (const auto& r : rotations)
        QObject::connect(r.item, &QAction::triggered, f,
                         [f, angle = r.angle] { RotateItem(*f, angle); });
    on(m.Vertical, VerticalMirror);
    on(m.Horizon, HorizontalMirror);

    on(m.Adoucir, Smooth);
    on(m.Demiton, Halftone);
    on(m.Echgris, GreyLevels);
    on(m.negatif, Negative);
    on(m.Vraicoul, TrueColour);
    on(m.Brillance, OpenBrightnessPanel);
    OnEveryUserPosition(form.Slider1, [f](int level) { ApplyBrightnessLevel(*f, level); });

    on(m.Deux, ReduceToTwo);
    on(m.Seize, ReduceToSixteen);
    on(m.Deucen, ReduceTo256);
    on(m.Autres, OpenColourCountPanel);
    OnUserMoveEnd(form.Slider2, [f](int count) { ApplyColourCount(*f, count); });
    on(m.huitbit, EightBitOption);
    on(m.Gardervco, OpenedColoursOption);

    QObject::connect(m.Zoom, &QAction::triggered, f, [f] { OpenZoomPanel(*f, ZoomPanel::Zoom); });
    QObject::connect(m.rechan, &QAction::triggered, f,
                     [f] { OpenZoomPanel(*f, ZoomPanel::Resample); });
    OnUserMoveEnd(form.Slider7, [f](int percent) { ApplyZoomPercent(*f, percent); });
    OnEveryUserPosition(form.Slider3, [f](int percent) { ApplyZoomPercent(*f, percent); });
}

} // namespace app
