#pragma once

// Colour reduction ("2", "16", "256", the "Autres" panel) and the two colour-depth options of
// the "Options" menu.

#include "document/reduce_colours.h"

namespace shell {
class Form1;
}

namespace operations {

// The steps every count shares, and the "256" command (255 colours, unless the label is exactly
// "256"), live with the working file: other subsystems run "256" as a step of their own commands.
using document::ApplyColourReduction;
using document::ReduceTo256;
using document::StartColourReduction;

// The fixed counts "2" and "16". Nothing happens on failureText or a halftone result.
void ReduceToTwo(shell::Form1& form);
void ReduceToSixteen(shell::Form1& form);

// "Autres": the panel Frame2 and the undo snapshot; failureText on failure or halftone.
void OpenColourCountPanel(shell::Form1& form);
// The end of a user's move of Slider2: that count applied to the picture from before the panel.
void ApplyColourCount(shell::Form1& form, int count);

// "Afficher en Couleurs 8 bits" (huitbit): keeps the picture in fullColourDib and shows it in
// 256 colours (label "256"); the check mark moves to it in every case.
void EightBitOption(shell::Form1& form);
// "Conserver le Nombre de Couleurs d'Origine" (Gardervco): brings back a copy of fullColourDib
// (label "d'origine") when there is one; the check mark moves to it in every case. Start-up runs
// it.
void OpenedColoursOption(shell::Form1& form);

} // namespace operations
