#pragma once

// The three slider panels of the operations, built hidden on the window's client area: the
// brightness (Frame1, Slider1), the colour count (Frame2, Slider2), and one panel for zoom and
// resampling (Frame3, with Slider7 for the zoom and Slider3 for resampling). A panel takes the
// undo snapshot when it opens; each move of its slider starts again from that snapshot, so moves
// never add up and undo goes back to the picture from before the panel.

class QSlider;
class QWidget;

namespace document {
class Document;
}

namespace shell {
class PanelFrame;
struct WindowLayout;
} // namespace shell

namespace operations {

class SliderPanels {
public:
    SliderPanels(QWidget* canvas, const shell::WindowLayout& layout);

    // Centred 400 twips below the window's top.
    void place();
    // HidePanels: the three panels hide and the sliders go back to their rest, without running
    // their handlers: Slider1 100, Slider2 255, Slider3 and Slider7 100.
    void hideAll();

    shell::PanelFrame* Frame1 = nullptr; // "Ajustement de la Luminosité"
    QSlider* Slider1 = nullptr;          // 0 to 200
    shell::PanelFrame* Frame2 = nullptr; // "De 2 à 256 couleurs"
    QSlider* Slider2 = nullptr;          // 2 to 256
    shell::PanelFrame* Frame3 = nullptr; // zoom or resample
    QSlider* Slider7 = nullptr;          // zoom, 10 to 200
    QSlider* Slider3 = nullptr;          // resample, 10 to 200

private:
    const shell::WindowLayout& layout;
};

// The undo snapshot, then the panel shows.
void OpenSliderPanel(document::Document& document, shell::PanelFrame& panel);

} // namespace operations
