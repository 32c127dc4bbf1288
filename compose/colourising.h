#pragma once

// "Effets de colorisation" (colori): the picture combined with one solid colour through one of
// the six boolean operators, on the panel Frame4. The colour comes from the sliders Slider4,
// Slider5, Slider6 (red, green, blue), the operator from Option1 to Option6; the sample box
// Picture3 shows the effect on a copy reduced once, at the opening, to fit the box (held by the
// hidden Image2), so that every slider move redraws only that small copy. Only "Confirmer" works
// on the full picture, and it takes an undo snapshot first.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace shell {
class Form1;
}

namespace compose {

inline const QString colourPanelPrompt =
    QStringLiteral("Choisissez l'opérateur booléen, puis la couleur en déplaçant les curseurs "
                   "ci-dessous. Ensuite, confirmez ou annulez");

// colori. Nothing while the status line shows failureText. Otherwise the prompt in dark blue
// (visibility unchanged), the sliders at 0, a white sample box, the panel shown; then the working
// file is reduced with ZoomDIB to fit the sample box (the smaller of the two percentages, kept in
// zoomPercentX and zoomPercentY), passed through previewPath ("tmpp.bmp", deleted afterwards) into
// Image2, and "Positif ou Négatif" selected with its sample drawn. When the reduced copy cannot
// be made the panel stays with its white box and no reduced picture; "Confirmer" still works.
// The working file and currentDib are not touched.
void OpenColourPanel(shell::Form1& form);

// The colour of the three sliders.
QColor SliderColour(const shell::Form1& form);

// The sample: the box filled with the sliders' colour (which becomes its background colour),
// the reduced picture centred on it through the selected operator (overlayX and overlayY are
// the centring offsets). Runs on every position of a slider and every click of an option.
void DrawColourPreview(shell::Form1& form);

// The colour layer the picture is combined into: a picture of that size in the sample box's
// colour. The panel hides and overlayX and overlayY become 0. A null picture, with nothing
// changed, when the layer cannot be allocated.
QImage PrepareColourLayer(shell::Form1& form, QSize size);

// Command2 ("Confirmer"): undo snapshot, the working file's picture (S) combined into a colour
// layer of its size (D) with the selected operator (ApplyOverlay): every pixel becomes the
// operator of the picture's pixel and the colour. A working file that cannot be read, or a
// result that cannot be made or written: failureText, and the picture, the working file and the
// view stay.
void ConfirmColouring(shell::Form1& form);

// Command1 ("Annuler"): the panel hides and the status text is emptied; nothing else changes.
void CancelColouring(shell::Form1& form);

} // namespace compose
