#pragma once

// Colour reduction ("2", "16", "256", the "Autres" panel) and the two colour-depth options of
// the "Options" menu.

namespace shell {
class Form1;
}

namespace operations {

// colourDepthLabel = the count with its sign blank, ReduceDIB(currentDib, count, -1), commit.
void ApplyColourReduction(shell::Form1& form);
// Busy message, undo snapshot, ApplyColourReduction.
void StartColourReduction(shell::Form1& form);

// The fixed counts: "2" (2), "16" (16) and "256" (255 colours, unless the label is exactly
// "256"). Nothing happens on failureText or a halftone result.
void ReduceToTwo(shell::Form1& form);
void ReduceToSixteen(shell::Form1& form);
void ReduceTo256(shell::Form1& form); // the handler of Deucen, also a step of other commands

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
