#pragma once

// "Fusionner deux images" (fusion): a second picture, read from any file the image library
// reads, laid over the current picture through one of the six boolean operators (S the second
// picture, D the current one), on the panel Frame6; then placed with the mouse.
//
// mergeState: 0 idle; 1 once a second picture has been asked for (the preview follows the
// operator buttons); -1 after "Confirmer", while the user places the second picture: each release
// of a mouse button on the view makes a new combination from the base kept at confirmation, with
// the second picture's top-left corner at the release point. Back to 0 through "Annuler", the
// opening of an operation menu (ReloadCurrent) or of another file (ResetDocument). The drops take
// no undo snapshot: undo gives back the picture from before "Confirmer".

#include <QPointF>
#include <QString>

namespace shell {
class Form1;
}

namespace compose {

inline const QString mergePanelPrompt =
    QStringLiteral("Choisissez l'opérateur booléen, puis chargez la seconde image. Ensuite, "
                   "confirmez ou annulez");
inline const QString placementHintText =
    QStringLiteral("Positionnez le curseur vers le coin supérieur gauche de la seconde image et "
                   "déplacez le en tenant le bouton enfoncé");
inline const QString secondImageFilter =
    QStringLiteral("Images|*.bmp;*.dib;*.jpg;*.jif;*.tif;*.pcx;*.tga;*.pbm;*.pgm;*.ppm;*.rle;*.gem;"
                   "*.ras;*.pcd");

// secondWorkingPath: "tapm.bmp" in the window's temporary folder, the second picture's BMP copy.
QString SecondWorkingPath(const shell::Form1& form);

// fusion. Nothing while the status line shows failureText. Otherwise the prompt in dark blue
// (visibility unchanged), the preview box Picture4 emptied on Label4's place, the panel shown,
// "Positif ou Négatif" selected; no second picture is loaded in this opening yet.
void OpenMergePanel(shell::Form1& form);

// Command3 ("Charger la seconde image"): mergeState 1; the shared file dialog with the image
// filter; the chosen picture written as secondWorkingPath through the library; both pictures
// reduced by the same percentages (the integer part of the preview box's size over the current
// picture's, the smaller of the two axes) through previewPath, deleted afterwards; the reduced
// current picture becomes Picture4's, centred on Label4, the reduced second one Image2's; then
// "Positif ou Négatif" is selected and the preview drawn. A file that cannot be read, or any
// failed step, ends the loading without a message: mergeState stays 1 and the preview keeps what
// was loaded so far. A second picture counts as loaded once its BMP copy is written.
void LoadSecondImage(shell::Form1& form);

// The preview while mergeState is not 0: Picture4 shows its reduced current picture with the
// reduced second picture centred on it through the selected operator (overlayX, overlayY are
// the centring offsets). Picture4 keeps its own picture, so each operator redraws from it.
void DrawMergePreview(shell::Form1& form);

// Command4 ("Annuler"): the panel hides, the status text is emptied, mergeState 0.
void CancelMerge(shell::Form1& form);

// Command5 ("Confirmer"). Ignored unless a second picture was loaded in this opening of the
// panel, so that a copy left by an earlier, cancelled merge is never combined. Otherwise: the
// second picture read from secondWorkingPath and kept for the placements (failureText, and
// nothing else, when it cannot be), the undo snapshot, mergeState -1, secondWorkingPath deleted,
// the panel hidden; a smaller second picture is centred, a wider or taller one starts at the left
// or top edge; the current picture is kept in Picture4 as the base of every placement, and the
// first combination is made (ApplyOverlay with the selected operator).
void ConfirmMerge(shell::Form1& form);

// The placing hint in dark blue, the status line's visibility unchanged.
void ShowPlacementHint(shell::Form1& form);

// A release on the view while placing (twips of the view): overlayX and overlayY become the
// position rounded to whole twips, used as twips of the full picture; the second picture is
// combined into the base kept at confirmation, and the hint shows again. When the combination
// cannot be made or written, failureText stays and the working file, the view and Picture1 keep
// the last placement.
void DropSecondImage(shell::Form1& form, QPointF twips);

} // namespace compose
