#pragma once

namespace shell {
class Form1;
}

namespace operations {

// Wires the single-image operations: rotation and mirrors, the filters, colour reduction and the
// colour options, zoom and resampling, and the sliders of their panels; the two items that open
// the wave window. Slider1 and Slider3 apply every position of a move, Slider2 and Slider7 the
// position a move ends on.
void WireOperations(shell::Form1& form);

} // namespace operations
