#include "operations_wiring.h"

#include "colour_reduction.h"
#include "filters.h"
#include "rotation.h"
#include "slider_panel.h"
#include "wave_window.h"
#include "zoom.h"

#include "shell/main_window.h"

#include <QAction>

namespace operations {

void WireOperations(shell::Form1& form) {
    shell::Form1* f = &form;
    const shell::MenuBar& m = form.menus;
    auto on = [f](QAction* item, void (*handler)(shell::Form1&)) {
        QObject::connect(item, &QAction::triggered, f, [f, handler] { handler(*f); });
    };
    // Each rotation item and the clockwise angle it turns by.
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

    on(m.Deform, DeformAtOriginalSize);
    on(m.Bordage, DeformWithFrame);
}

} // namespace operations
