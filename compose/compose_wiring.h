#pragma once

namespace shell {
class Form1;
}

namespace compose {

// Wires the image view's mouse dispatch with the selection and the insertion of a clip, the
// items of the two clipboard submenus and their openings, and the clipboard watch (Timer2).
void WireCompose(shell::Form1& form);

} // namespace compose
