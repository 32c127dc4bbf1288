#pragma once

// Colour reduction ("2", "16", "256", the "Autres" panel) and the two colour-depth options of
// the "Options" menu. The reduction itself, and the "256" item that other commands run as a step
// of their own, live with the document (document/operation.h).

class QAction;

namespace document {
class Document;
}

namespace shell {
class PanelFrame;
}

namespace operations {

// The fixed counts "2" and "16". Nothing happens on failureText or a halftone result.
void ReduceToTwo(document::Document& document);
void ReduceToSixteen(document::Document& document);

// "Autres": the panel Frame2 and the undo snapshot; failureText on failure or halftone.
void OpenColourCountPanel(document::Document& document, shell::PanelFrame& panel);
// The end of a user's move of Slider2: that count applied to the picture from before the panel.
void ApplyColourCount(document::Document& document, int count);

// The two items of "Options" whose check marks say which colour option is on.
struct ColourOptionItems {
    QAction* huitbit;   // "Afficher en Couleurs 8 bits"
    QAction* Gardervco; // "Conserver le Nombre de Couleurs d'Origine"
};

// "Afficher en Couleurs 8 bits" (huitbit): keeps the picture as the full-colour copy and shows it
// in 256 colours (label "256"); from now on every picture opened or taken is shown in 256 colours
// too. The check mark moves to it in every case.
void EightBitOption(document::Document& document, const ColourOptionItems& items);
// "Conserver le Nombre de Couleurs d'Origine" (Gardervco): brings back a copy of the full-colour
// copy (label "d'origine") when there is one; pictures are opened in their own colours again. The
// check mark moves to it in every case. Start-up runs it.
void OpenedColoursOption(document::Document& document, const ColourOptionItems& items);

} // namespace operations
