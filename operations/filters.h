#pragma once

// The tone and colour filters: smoothing, halftone, grey levels, negative, true colour, and the
// brightness panel. Guards compare colourDepthLabel with exact texts; a failed guard does nothing
// and shows nothing, except true colour on a halftone result (failureText).

namespace shell {
class Form1;
}

namespace operations {

void Smooth(shell::Form1& form);     // "Adoucir": SmoothDIB(…, 1), label "24 bits"
void GreyLevels(shell::Form1& form); // "Niveaux de Gris": GrayDIB, label "2"
void TrueColour(shell::Form1& form); // "Seize Millions de Couleurs": ExpandToTrueDIB, "24 bits"
// "Demi-Ton": 256 colours unless the label is exactly "256", a shrink to the integer part of
// 26 / displayScale percent, HalftoneDIB; halftoneShown = 1 and label "HT", so the result is
// shown at its own size.
void Halftone(shell::Form1& form);
// "Négatif": DSTINVERT on the picture shown (the full-size buffer Picture1), written as the
// working file, made the current picture and shown. A write that fails shows failureText and
// leaves the working file, the current picture and the view as they were.
void Negative(shell::Form1& form);

// "Régler la Luminosité": undo snapshot, then the panel Frame1 shows.
void OpenBrightnessPanel(shell::Form1& form);
// A position of Slider1 chosen by the user: the level applied to the picture as it was when the
// panel opened.
void ApplyBrightnessLevel(shell::Form1& form, int level);

} // namespace operations
