#pragma once

// The positions a user gives a slider, whichever way they come: the mouse, the keys, the wheel,
// or the accessibility layer (a screen reader setting the value). Only the program's own settings
// stay silent: it sets positions under a QSignalBlocker (SetQuietly), as HidePanels does. Every
// panel with a slider (brightness, colour count, zoom and resample, colour) reaches its moves
// through these.

#include <functional>

class QSlider;

namespace shell {

// Each position while it changes: every step of a drag, and each key press, page step, wheel
// notch or value set from outside.
void OnEveryUserPosition(QSlider* slider, std::function<void(int)> apply);

// The end of each move: the release of a drag that changed the position, and each key press,
// page step, wheel notch or value set from outside (a move that ends at once).
void OnUserMoveEnd(QSlider* slider, std::function<void(int)> apply);

// Each position while it changes and the end of each drag, even one that ends where it began:
// a sample drawn on every notification the slider gives.
void OnEveryNotification(QSlider* slider, std::function<void()> apply);

// Sets the position without running the slider's handlers.
void SetQuietly(QSlider* slider, int value);

} // namespace shell
