#pragma once

namespace shell {
class Form1;
}

namespace launcher {

// Wires the opening of "Divers Logiciels" and its items T1..T40, the save converters E1..E10,
// the fixed programs of "Palettes" and "Aide", and the about window.
void WireLauncher(shell::Form1& form);

} // namespace launcher
