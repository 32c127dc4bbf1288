#pragma once

namespace shell {
class Form1;
}

namespace output {

// Wires saving and printing: "Bmp" (Bitmap), the six TIFF items of "Tif" (Defaut, Noncompres,
// Paquets in colour; Hufman, Gtroi, Gkat in 2 colours), "Configurer l'Imprimante" (Inimpr) and
// "Imprimer" (Impression).
void WireOutput(shell::Form1& form);

} // namespace output
