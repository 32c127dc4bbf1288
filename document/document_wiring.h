#pragma once

namespace shell {
class Form1;
}

namespace document {

// Wires the working image's handlers: the openings of the menus that re-read the working file
// ("Sauvegarder", and with HidePanels "Editer", "Afficher", "Image", "Couleurs"), "Ouvrir" with
// its items and the converter watch Timer3, a file dropped on the window (opened as "Autres"
// opens a file), undo, and the deletion of the source file.
void WireDocument(shell::Form1& form);

} // namespace document
