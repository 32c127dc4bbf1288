#pragma once

namespace shell {
class Form1;
}

namespace app {

// Hangs every handler on the window: each subsystem wires its own menu items and controls, in
// the order of the layers, and the window's closing runs shut-down.
void WireWindow(shell::Form1& form);

} // namespace app
