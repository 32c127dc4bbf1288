/*
 * Drives the swatch grid. Slider changes repaint only the two end swatches. BuildShadeChart sets
 * float steps over 35 gaps, fills each swatch using NextShade, then writes the palette file and
 * makes the chart bitmap only if that write succeeds. NextShade reads shadeIndex and the steps
 * from shared state, so the index must be reset and the steps set before it is called.
 */
#include "shade_chart.h"

#include "chart_bitmap.h"
#include "palette_file.h"
#include "shade_chart_window.h"
#include "swatch.h"

#include <QColor>
#include <QLabel>
#include <QSlider>

namespace shadechart {

namespace {

constexpr int swatchCount = 36;
constexpr int bandsPerSwatch = 63;

// The step between neighbouring swatches: the quotient in double precision, kept as a float.
float SwatchStep(int left, int right) {
    // For example, 0 to 255 gives 255 / 35, about 7.2857, and swatch 36 (index 35) then rounds to
    // 255.
    return float(double(right - left) / (swatchCount - 1));
}

std::int32_t ShadeOf(int left, std::int16_t index, float step) {
    return std::int32_t(platform::roundHalfEven(double(left) + double(index) * double(step)));
}

} // namespace

void ResetSliders(ShadeChartWindow& form) {
    for (int n = 1; n <= 6; ++n) {
        const int value = n <= 3 ? 0 : 255;
        form.Slider(n)->setValue(value);
        form.Label(n)->setText(QString::number(value));
    }
}

void FillSwatch(Swatch& swatch, const platform::Twips& twips, int red, int green, int blue) {
    const double bandHeight =
        platform::roundHalfEven(twips.fromPixelsY(swatch.height()) / bandsPerSwatch);
    const double width = platform::roundHalfEven(twips.fromPixelsX(swatch.width()));
    const QColor colour(red, green, blue);
    for (int i = 1; i <= bandsPerSwatch; ++i)
        swatch.drawBox(twips.toPixels(0, (i - 1) * bandHeight, width, bandHeight), colour);
}

void SliderChanged(ShadeChartWindow& form, int slider) {
    form.Label(slider)->setText(QString::number(form.Slider(slider)->value()));
    const bool left = slider <= 3;
    const int first = left ? 1 : 4;
    // Only the end swatch of the moved colour is repainted; the other 35 keep the last built chart
    // until Créer Palette is pressed.
    Swatch& end = *form.Picture(left ? 1 : swatchCount);
    FillSwatch(end, form.values.twips, form.Slider(first)->value(), form.Slider(first + 1)->value(),
               form.Slider(first + 2)->value());
}

void NextShade(ShadeChartWindow& form) {
    QuelbrinValues& v = form.values;
    form.state.shadeIndex = std::int16_t(form.state.shadeIndex + 1);
    const std::int16_t index = form.state.shadeIndex;
    v.shadeRed = ShadeOf(form.Slider(1)->value(), index, v.stepRed);
    v.shadeGreen = ShadeOf(form.Slider(2)->value(), index, v.stepGreen);
    v.shadeBlue = ShadeOf(form.Slider(3)->value(), index, v.stepBlue);
}

void BuildShadeChart(ShadeChartWindow& form) {
    QuelbrinValues& v = form.values;
    v.stepRed = SwatchStep(form.Slider(1)->value(), form.Slider(4)->value());
    v.stepGreen = SwatchStep(form.Slider(2)->value(), form.Slider(5)->value());
    v.stepBlue = SwatchStep(form.Slider(3)->value(), form.Slider(6)->value());

    // Swatch 1 is index 0. NextShade advances the index before using it, so swatch k gets index k
    // - 1.
    form.state.shadeIndex = 0;
    FillSwatch(*form.Picture(1), v.twips, form.Slider(1)->value(), form.Slider(2)->value(),
               form.Slider(3)->value());
    for (int k = 2; k <= swatchCount; ++k) {
        NextShade(form);
        FillSwatch(*form.Picture(k), v.twips, v.shadeRed, v.shadeGreen, v.shadeBlue);
    }

    // The chart is drawn from the palette file just written: a palette that could not be
    // written would leave an older file there, so no chart is made from it.
    if (!WritePaletteFile(form)) return;
    // By this point WritePaletteFile has replaced the swatch steps in the values with palette
    // steps over 255 gaps.
    MakeChartBitmap(form);
}

} // namespace shadechart
