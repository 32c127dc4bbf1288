#pragma once

// "Fusionner deux images" (fusion): a second picture, read from any file the image library
// reads, laid over the current picture through one of the six boolean operators (S the second
// picture, D the current one), on the panel Frame6; then placed with the mouse.
//
// The merge is idle; previewing once a second picture has been asked for (the preview follows
// the operator buttons); placing after "Confirmer", while the user places the second picture:
// each release of a mouse button on the view makes a new combination from the base kept at
// confirmation, with the second picture's top-left corner at the release point. Idle again
// through "Annuler", the opening of an operation menu (the document's reloaded()) or of another
// file (began()). The drops take no undo snapshot: undo gives back the picture from before
// "Confirmer".

#include <QImage>
#include <QPointF>
#include <QString>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace document {
class Document;
}

namespace shell {
class ImageView;
class OpenDialog;
class PanelFrame;
struct WindowLayout;
} // namespace shell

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

// Where a merge stands (mergeState 0, 1 and -1).
enum class MergeState { Idle, Previewing, Placing };

// What a merge keeps from one step to the next.
struct MergeSession {
    MergeState state = MergeState::Idle;
    QString secondImagePath;   // the file chosen for the second picture
    QString secondWorkingPath; // its BMP copy, tapm.bmp
    // The second picture's BMP copy was written in this opening of the panel and not yet used.
    bool secondLoaded = false;
    qint32 percent = 0;   // the preview's reduction (zoomPercentX and zoomPercentY)
    QImage reducedSecond; // the reduced second picture of the preview (what Image2 held)
    QImage second;        // at full size from confirmation on: the source of every placement
    // Where the second picture's top-left corner goes, in twips of the preview or the picture.
    qint32 overlayX = 0;
    qint32 overlayY = 0;

    // Back to idle; the full-size second picture is let go.
    void end();
};

// The panel Frame6 with its controls under their names, built hidden on the window's client area,
// and the merge it drives.
class MergePanel {
public:
    MergePanel(QWidget* canvas, const shell::WindowLayout& layout);

    // At the window's left, 600 twips below its top.
    void place();

    shell::PanelFrame* Frame6 = nullptr;
    shell::PanelFrame* Frame7 = nullptr;    // "Opérateurs booléens"
    std::array<QRadioButton*, 13> Option{}; // Option[7..12]
    QPushButton* Command3 = nullptr;        // "Charger la seconde image"
    QPushButton* Command4 = nullptr;        // "Annuler"
    QPushButton* Command5 = nullptr;        // "Confirmer"
    QLabel* Label4 = nullptr;               // the preview's frame
    shell::ImageView* Picture4 = nullptr;   // the preview

    MergeSession session;
    const shell::WindowLayout& layout;
};

// secondWorkingPath: "tapm.bmp" in the window's temporary folder, the second picture's BMP copy.
QString SecondWorkingPath(const document::Document& document);

// fusion. Nothing while the status line shows failureText. Otherwise the prompt in dark blue
// (visibility unchanged), the preview box Picture4 emptied on Label4's place, the panel shown,
// "Positif ou Négatif" selected; no second picture is loaded in this opening yet.
void OpenMergePanel(MergePanel& panel, document::Document& document);

// Command3 ("Charger la seconde image"): previewing; the shared file dialog with the image
// filter; the chosen picture written as secondWorkingPath through the library; both pictures
// reduced by the same percentages (the integer part of the preview box's size over the current
// picture's, the smaller of the two axes) through previewPath, deleted afterwards; the reduced
// current picture becomes Picture4's, centred on Label4; then "Positif ou Négatif" is selected
// and the preview drawn. A file that cannot be read, or any failed step, ends the loading without
// a message: still previewing, and the preview keeps what was loaded so far. A second picture
// counts as loaded once its BMP copy is written.
void LoadSecondImage(MergePanel& panel, document::Document& document, shell::OpenDialog& dialog);

// The preview while the merge is not idle: Picture4 shows its reduced current picture with the
// reduced second picture centred on it through the selected operator (overlayX, overlayY are
// the centring offsets). Picture4 keeps its own picture, so each operator redraws from it.
void DrawMergePreview(MergePanel& panel);

// Command4 ("Annuler"): the panel hides, the status text is emptied, the merge idle.
void CancelMerge(MergePanel& panel, document::Document& document);

// Command5 ("Confirmer"). Ignored unless a second picture was loaded in this opening of the
// panel, so that a copy left by an earlier, cancelled merge is never combined. Otherwise: the
// second picture read from secondWorkingPath and kept for the placements (failureText, and
// nothing else, when it cannot be), the undo snapshot, placing, secondWorkingPath deleted, the
// panel hidden; a smaller second picture is centred, a wider or taller one starts at the left or
// top edge; the current picture is kept in Picture4 as the base of every placement, and the first
// combination is made (ApplyOverlay with the selected operator).
void ConfirmMerge(MergePanel& panel, document::Document& document);

// The placing hint in dark blue, the status line's visibility unchanged.
void ShowPlacementHint(document::Document& document);

// A release on the view while placing (twips of the view): overlayX and overlayY become the
// position rounded to whole twips, used as twips of the full picture; the second picture is
// combined into the base kept at confirmation, and the hint shows again. When the combination
// cannot be made or written, failureText stays and the working file, the view and Picture1 keep
// the last placement.
void DropSecondImage(MergePanel& panel, document::Document& document, QPointF twips);

} // namespace compose
