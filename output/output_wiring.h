#pragma once

namespace shell {
class Form1;
}

namespace output {

// Wires saving: "Bmp" (Bitmap) and the six TIFF items of "Tif" (Defaut, Noncompres, Paquets in
// colour; Hufman, Gtroi, Gkat in 2 colours).
void WireOutput(shell::Form1& form);

} // namespace output
