#pragma once

namespace shell {
class Form1;
}

namespace compose {

// Wires the image view's mouse dispatch and the clipboard watch (Timer2).
void WireCompose(shell::Form1& form);

} // namespace compose
