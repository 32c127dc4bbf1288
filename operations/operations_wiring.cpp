/*
 * Builds the operations' part of a main window and connects each menu item, slider and panel of
 * the operations to its handler. Each handler is a free function that takes the document.
 * WireOperations captures the document, the slider panels and the wave host by pointer in lambdas
 * whose context is the part, so the connections end with the part. The part is a QObject child of
 * the window, so it lives as long as the window does. The window's panel signals drive
 * SliderPanels: hidingPanels hides them and resets their sliders, and placingPanels lays them out.
 */
#include "operations_wiring.h"

#include "colour_reduction.h"
#include "filters.h"
#include "rotation.h"
#include "zoom.h"

#include "document/document.h"
#include "document/operation.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/slider_moves.h"

#include <QAction>

namespace operations {

using document::Document;

// The part is parented to the form, and the panels are built on the form's canvas with its layout.
// The wave host gets the document, the exchange and the form, with its last member
// value-initialised.
OperationsPart::OperationsPart(shell::MainWindow& form, Document& document,
                               compose::OutsideExchange& exchange)
    : QObject(&form), panels(form.canvas, form.layout), wave{document, exchange, form, {}} {
    setObjectName(QStringLiteral("OperationsPart"));
}

OperationsPart& WireOperations(shell::MainWindow& form, Document& document,
                               compose::OutsideExchange& exchange) {
    // Parented to the form in its constructor, so the form owns and deletes it; the caller gets a
    // reference only.
    auto* part = new OperationsPart(form, document, exchange);
    // Every lambda below dereferences this pointer, so the document has to outlive the part and
    // its connections.
    Document* d = &document;
    SliderPanels* panels = &part->panels;
    const shell::MenuBar& m = form.menus;
    // Wires an item with no argument beyond the document; the function pointer is captured by
    // value and called with the document on each trigger.
    auto on = [part, d](QAction* item, void (*handler)(Document&)) {
        QObject::connect(item, &QAction::triggered, part, [d, handler] { handler(*d); });
    };
    // Each rotation item and the clockwise angle it turns by.
    const struct {
        QAction* item;
        int angle;
    } rotations[] = {{m.Cadix, 90}, {m.C420, 180}, {m.De70, 270},
                     {m.G90, 270},  {m.G180, 180}, {m.G270, 90}};
    // Each item gets its own lambda holding its angle, so six items share RotateItem.
    for (const auto& r : rotations)
        QObject::connect(r.item, &QAction::triggered, part,
                         [d, angle = r.angle] { RotateItem(*d, angle); });
    on(m.Vertical, VerticalMirror);
    on(m.Horizon, HorizontalMirror);

    on(m.Adoucir, Smooth);
    on(m.Demiton, Halftone);
    on(m.Echgris, GreyLevels);
    on(m.negatif, Negative);
    on(m.Vraicoul, TrueColour);
    QObject::connect(m.Brillance, &QAction::triggered, part,
                     [d, panels] { OpenBrightnessPanel(*d, *panels->Frame1); });
    // Brightness is applied at each user position of Slider1, not only when a move ends.
    shell::OnEveryUserPosition(panels->Slider1,
                               [d](int level) { ApplyBrightnessLevel(*d, level); });

    on(m.Deux, ReduceToTwo);
    on(m.Seize, ReduceToSixteen);
    on(m.Deucen, document::ReduceTo255Colours);
    QObject::connect(m.Autres, &QAction::triggered, part,
                     [d, panels] { OpenColourCountPanel(*d, *panels->Frame2); });
    // The colour count is applied only when the user's move of Slider2 ends.
    shell::OnUserMoveEnd(panels->Slider2, [d](int count) { ApplyColourCount(*d, count); });
    // Both handlers get both items, so each can move the check mark between them.
    const ColourOptionItems options{m.huitbit, m.Gardervco};
    QObject::connect(m.huitbit, &QAction::triggered, part,
                     [d, options] { EightBitOption(*d, options); });
    QObject::connect(m.Gardervco, &QAction::triggered, part,
                     [d, options] { OpenedColoursOption(*d, options); });

    QObject::connect(m.Zoom, &QAction::triggered, part,
                     [d, panels] { OpenZoomPanel(*d, *panels, ZoomPanel::Zoom); });
    QObject::connect(m.rechan, &QAction::triggered, part,
                     [d, panels] { OpenZoomPanel(*d, *panels, ZoomPanel::Resample); });
    // Both sliders of Frame3 feed ApplyZoomPercent: Slider7 at the end of a move, Slider3 at each
    // position.
    shell::OnUserMoveEnd(panels->Slider7, [d](int percent) { ApplyZoomPercent(*d, percent); });
    shell::OnEveryUserPosition(panels->Slider3,
                               [d](int percent) { ApplyZoomPercent(*d, percent); });

    WaveWindowHost* wave = &part->wave;
    // The wave items go through the wave host rather than the document, so they receive the host
    // by pointer.
    QObject::connect(m.Deform, &QAction::triggered, part, [wave] { DeformAtOriginalSize(*wave); });
    QObject::connect(m.Bordage, &QAction::triggered, part, [wave] { DeformWithFrame(*wave); });

    // Frame1 closes every panel; Frame2 and Frame3 close on a double click.
    shell::MainWindow* f = &form;
    QObject::connect(panels->Frame1, &shell::PanelFrame::clicked, f, [f] { f->hidePanels(); });
    QObject::connect(panels->Frame1, &shell::PanelFrame::doubleClicked, f,
                     [f] { f->hidePanels(); });
    // Here only the frame itself hides; hideAll is not run, so Slider2 keeps its position.
    QObject::connect(panels->Frame2, &shell::PanelFrame::doubleClicked, panels->Frame2,
                     &QWidget::hide);
    QObject::connect(panels->Frame3, &shell::PanelFrame::doubleClicked, panels->Frame3,
                     &QWidget::hide);
    // hideAll resets the sliders quietly, so this does not re-apply any operation.
    QObject::connect(f, &shell::MainWindow::hidingPanels, part, [panels] { panels->hideAll(); });
    QObject::connect(f, &shell::MainWindow::placingPanels, part, [panels] { panels->place(); });
    return *part;
}

} // namespace operations
