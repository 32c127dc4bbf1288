#pragma once

#include "quelbrin_values.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace shadechart {

class AboutWindow;
class HelpWindow;
class Swatch;

// The state record of ShadeChartWindow.
struct ShadeChartState {
    // The number of the swatch being computed, minus one.
    std::int16_t shadeIndex = 0;
};

// Quelbrin's main window, Form1: six sliders for the two extreme colours, their six value labels,
// the grid of 36 swatches (the first three inside Frame1), four buttons and the hidden Image1 that
// holds the chart bitmap. The window only builds and wires its controls; the handlers live in
// shade_chart, palette_file and chart_bitmap.
class ShadeChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit ShadeChartWindow(QuelbrinValues& values, QWidget* parent = nullptr);
    ~ShadeChartWindow() override;

    QuelbrinValues& values;
    ShadeChartState state;

    // Controls by their number, 1-based as their names: Slider(1) is Slider1.
    QSlider* Slider(int n) const { return sliders.at(n - 1); }
    QLabel* Label(int n) const { return labels.at(n - 1); }
    QPushButton* Command(int n) const { return commands.at(n - 1); }
    Swatch* Picture(int n) const { return pictures.at(n - 1); }
    QGroupBox* Frame1 = nullptr;
    QLabel* Image1 = nullptr;

    // The about and help windows while they are open.
    AboutWindow* OpenAbout() const;
    HelpWindow* OpenHelp() const;

    // The window's outer size in twips.
    double OuterWidthTwips() const;
    double OuterHeightTwips() const;

private:
    void BuildControls();
    void WireEvents();
    void ShowAbout();
    void ShowHelp();

    std::array<QSlider*, 6> sliders{};
    std::array<QLabel*, 6> labels{};
    std::array<QPushButton*, 4> commands{};
    std::array<Swatch*, 36> pictures{};
    QPointer<AboutWindow> about;
    QPointer<HelpWindow> help;
};

} // namespace shadechart
