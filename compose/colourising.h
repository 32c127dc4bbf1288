#pragma once

// "Effets de colorisation" (colori): the picture combined with one solid colour through one of
// the six boolean operators, on the panel Frame4. The colour comes from the sliders Slider4,
// Slider5, Slider6 (red, green, blue), the operator from Option1 to Option6; the sample box
// Picture3 shows the effect on a copy reduced once, at the opening, to fit the box, so that every
// slider move redraws only that small copy. Only "Confirmer" works on the full picture, and it
// takes an undo snapshot first.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace document {
class Document;
}

namespace shell {
class ImageView;
class PanelFrame;
struct WindowLayout;
} // namespace shell

namespace compose {

inline const QString colourPanelPrompt =
    QStringLiteral("Choisissez l'opérateur booléen, puis la couleur en déplaçant les curseurs "
                   "ci-dessous. Ensuite, confirmez ou annulez");

// The panel Frame4 with its controls under their names, built hidden on the window's client
// area, and what an opening of it keeps.
class ColourPanel {
public:
    ColourPanel(QWidget* canvas, const shell::WindowLayout& layout);

    // At the window's left, 600 twips below its top.
    void place();

    shell::PanelFrame* Frame4 = nullptr;
    QLabel* Label1 = nullptr;              // " R"
    QLabel* Label2 = nullptr;              // " V"
    QLabel* Label3 = nullptr;              // " B"
    QSlider* Slider4 = nullptr;            // red
    QSlider* Slider5 = nullptr;            // green
    QSlider* Slider6 = nullptr;            // blue
    shell::PanelFrame* Frame5 = nullptr;   // "Opérateurs booléens"
    std::array<QRadioButton*, 7> Option{}; // Option[1..6]
    shell::ImageView* Picture3 = nullptr;  // the sample box
    QPushButton* Command1 = nullptr;       // "Annuler"
    QPushButton* Command2 = nullptr;       // "Confirmer"

    // The picture reduced at the opening to fit the sample box (what the hidden Image2 held),
    // and the percentage it was reduced by (zoomPercentX and zoomPercentY).
    QImage reduced;
    qint32 percent = 0;
    // Where the reduced picture lies on the sample box, in twips (the centring offsets).
    qint32 overlayX = 0;
    qint32 overlayY = 0;

    const shell::WindowLayout& layout;
};

// colori. Nothing while the status line shows failureText. Otherwise the prompt in dark blue
// (visibility unchanged), the sliders at 0, a white sample box, the panel shown; then the working
// file is reduced with ZoomDIB to fit the sample box (the smaller of the two percentages),
// passed through previewPath ("tmpp.bmp", deleted afterwards), and "Positif ou Négatif" selected
// with its sample drawn. When the reduced copy cannot be made the panel stays with its white box
// and no reduced picture; "Confirmer" still works. The working file and currentDib are not
// touched.
void OpenColourPanel(ColourPanel& panel, document::Document& document);

// The colour of the three sliders.
QColor SliderColour(const ColourPanel& panel);

// The sample: the box filled with the sliders' colour (which becomes its background colour),
// the reduced picture centred on it through the selected operator. Runs on every position of a
// slider and every click of an option.
void DrawColourPreview(ColourPanel& panel);

// The colour layer the picture is combined into: a picture of that size in the sample box's
// colour. The panel hides and the offsets become 0. A null picture, with nothing changed, when
// the layer cannot be allocated.
QImage PrepareColourLayer(ColourPanel& panel, QSize size);

// Command2 ("Confirmer"): undo snapshot, the working file's picture (S) combined into a colour
// layer of its size (D) with the selected operator (ApplyOverlay): every pixel becomes the
// operator of the picture's pixel and the colour. A working file that cannot be read, or a
// result that cannot be made or written: failureText, and the picture, the working file and the
// view stay.
void ConfirmColouring(ColourPanel& panel, document::Document& document);

// Command1 ("Annuler"): the panel hides and the status text is emptied; nothing else changes.
void CancelColouring(ColourPanel& panel, document::Document& document);

} // namespace compose
