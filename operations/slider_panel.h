#pragma once

// The slider panels (brightness, colour count, zoom and resample): what opening one and moving
// its slider share. A panel takes the undo snapshot when it opens; each move of its slider starts
// again from that snapshot, so moves never accumulate and undo goes back to the picture from
// before the panel.

#include <functional>

class QSlider;

namespace shell {
class Form1;
class PanelFrame;
} // namespace shell

namespace operations {

// The undo snapshot, then the panel shows.
void OpenSliderPanel(shell::Form1& form, shell::PanelFrame* panel);

// The start of a slider's move: the busy message, and currentDib back to the picture the panel
// opened on.
void StartFromPanelSnapshot(shell::Form1& form);

// The positions a user gives a slider, whichever way they come: the mouse, the keys, the wheel,
// or the accessibility layer (a screen reader setting the value). Only the program's own settings
// stay silent: it sets positions under a QSignalBlocker (HidePanels does).

// Each position while it changes: every step of a drag, and each key press, page step, wheel
// notch or value set from outside.
void OnEveryUserPosition(QSlider* slider, std::function<void(int)> apply);

// The end of each move: the release of a drag that changed the position, and each key press,
// page step, wheel notch or value set from outside (a move that ends at once).
void OnUserMoveEnd(QSlider* slider, std::function<void(int)> apply);

} // namespace operations
