#pragma once

namespace shell {
class Form1;
}

namespace compose {

// Wires the image view's mouse dispatch with the selection, the insertion of a clip and the
// placing of a second picture; the items of the two clipboard submenus and their openings; the
// clipboard watch (Timer2); the colour panel (Frame4) and the merge panel (Frame6) with their
// menu items.
void WireCompose(shell::Form1& form);

} // namespace compose
