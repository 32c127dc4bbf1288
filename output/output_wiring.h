#pragma once

namespace document {
class Document;
}

namespace shell {
class MainWindow;
}

namespace output {

// Wires saving and printing: "Bmp" (Bitmap), the six TIFF items of "Tif" (Defaut, Noncompres,
// Paquets in colour; Hufman, Gtroi, Gkat in 2 colours), "Configurer l'Imprimante" (Inimpr) and
// "Imprimer" (Impression). Output keeps no state of its own between commands.
void WireOutput(shell::MainWindow& form, document::Document& document);

} // namespace output
