#pragma once

// The operations' part of a main window: the slider panels and the wave window, wired with every
// item of the operations to the window's menus.

#include "slider_panels.h"
#include "wave_items.h"

#include <QObject>

namespace compose {
class OutsideExchange;
}

namespace document {
class Document;
}

namespace shell {
class MainWindow;
}

namespace operations {

class OperationsPart : public QObject {
public:
    OperationsPart(shell::MainWindow& form, document::Document& document,
                   compose::OutsideExchange& exchange);

    SliderPanels panels;
    WaveWindowHost wave;
};

// Builds the part on the window (a child of it) and wires it: rotation and mirrors, the tone and
// colour filters, the colour reductions and options, zoom and resampling with their panels and
// sliders, the two items of the wave window; HidePanels (the panels hide, the sliders rest) and
// start-up's layout (the panels take their places).
OperationsPart& WireOperations(shell::MainWindow& form, document::Document& document,
                               compose::OutsideExchange& exchange);

} // namespace operations
