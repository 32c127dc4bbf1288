#pragma once

// The two notifications of a slider that a user moves. A position set by the program
// (setValue) notifies nothing: only the user's moves apply a value.

#include <functional>

class QSlider;

namespace operations {

// Each position the user gives the slider while moving it: every drag step, key press, page
// step on the groove and wheel notch that changes the position.
void OnEveryUserPosition(QSlider* slider, std::function<void(int)> apply);

// The end of each move of the user: the release of a drag that changed the position, and each
// key press, page step or wheel notch that changes it (a move that ends at once).
void OnUserMoveEnd(QSlider* slider, std::function<void(int)> apply);

} // namespace operations
