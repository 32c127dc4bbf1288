#pragma once

// The tone and colour filters: smoothing, halftone, grey levels, negative, true colour, and the
// brightness panel. Guards compare colourDepthLabel with exact texts; a failed guard does nothing
// and shows nothing, except true colour on a halftone result (failureText).

namespace document {
class Document;
}

namespace shell {
class PanelFrame;
}

namespace operations {

void Smooth(document::Document& document);     // "Adoucir": SmoothDIB(…, 1), label "24 bits"
void GreyLevels(document::Document& document); // "Niveaux de Gris": GrayDIB, label "2"
// "Seize Millions de Couleurs": ExpandToTrueDIB, label "24 bits".
void TrueColour(document::Document& document);
// "Demi-Ton": 256 colours unless the label is exactly "256", a shrink to the integer part of
// 26 / displayScale percent, HalftoneDIB; halftoneShown and label "HT", so the result is shown at
// its own size. The intermediate pictures are the step's own: a failure at any point leaves the
// current picture as it was.
void Halftone(document::Document& document);
// "Négatif": DSTINVERT on the picture shown (the full-size buffer Picture1), written as the
// working file, made the current picture and shown. A write that fails shows failureText and
// leaves the working file, the current picture and the view as they were.
void Negative(document::Document& document);

// "Régler la Luminosité": nothing in the failure state or on a halftone result; otherwise the
// undo snapshot, then the panel Frame1 shows.
void OpenBrightnessPanel(document::Document& document, shell::PanelFrame& panel);
// A position of Slider1 chosen by the user: the level applied to the picture as it was when the
// panel opened.
void ApplyBrightnessLevel(document::Document& document, int level);

} // namespace operations
