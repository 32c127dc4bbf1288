#pragma once

#include "platform/twips.h"

namespace shadechart {

class ShadeChartWindow;
class Swatch;

// Sliders 1 to 3 (the left colour) to 0, sliders 4 to 6 (the right colour) to 255, and their
// labels to match.
void ResetSliders(ShadeChartWindow& form);

// Paints a swatch in one colour: 63 bands of round(outer height / 63) twips (6 for the 375-twip
// swatches), which cover the whole box.
void FillSwatch(Swatch& swatch, const platform::Twips& twips, int red, int green, int blue);

// The change of a slider's value, also while its thumb is dragged: its label shows the value and
// the end swatch of its colour (Picture1 for the left colour, Picture36 for the right) is
// repainted from the three sliders of that colour.
void SliderChanged(ShadeChartWindow& form, int slider);

// Advances shadeIndex and computes shadeRed, shadeGreen and shadeBlue: the left value plus
// shadeIndex times the float step, in double precision, rounded half to even.
void NextShade(ShadeChartWindow& form);

// The work of "Créer Palette": the 36 swatches from the left colour to the right colour, then
// the palette file and the chart bitmap.
void BuildShadeChart(ShadeChartWindow& form);

} // namespace shadechart
