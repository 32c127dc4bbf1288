/*
 * Writes the JASC palette. The three steps go into the shared values first, then the whole text is
 * built in memory with CR LF line endings, and finally it is saved through QSaveFile, so the file
 * on disk changes only when CommitWhole succeeds.
 */
#include "palette_file.h"

#include "shade_chart_window.h"
#include "whole_file.h"

#include "platform/temp_folder.h"

#include <QSaveFile>
#include <QSlider>

#include <cmath>

namespace shadechart {

namespace {

constexpr int lastEntry = 255;

// The span is divided by 255 because 256 entries leave 255 gaps: 0 to 255 gives a step of 1.0.
float PaletteStep(int left, int right) {
    return float(double(right - left) / lastEntry);
}

void AppendLine(QByteArray& text, const QByteArray& line) {
    text += line;
    text += "\r\n";
}

void AppendEntry(QByteArray& text, int red, int green, int blue) {
    AppendLine(text, QByteArray::number(red) + ' ' + QByteArray::number(green) + ' ' +
                         QByteArray::number(blue));
}

} // namespace

QString PalettePath() {
    return platform::tempFile(QStringLiteral("palette.pal"));
}

int PaletteEntry(int left, float step, int k) {
    return int(std::floor(double(left) + double(k) * double(step)));
}

bool WritePaletteFile(ShadeChartWindow& form) {
    QuelbrinValues& v = form.values;
    v.stepRed = PaletteStep(form.Slider(1)->value(), form.Slider(4)->value());
    v.stepGreen = PaletteStep(form.Slider(2)->value(), form.Slider(5)->value());
    v.stepBlue = PaletteStep(form.Slider(3)->value(), form.Slider(6)->value());

    QByteArray text;
    AppendLine(text, "JASC-PAL");
    AppendLine(text, "0100");
    AppendLine(text, "256");
    // Entries 0 and 255 come straight from the sliders, so both ends are exact whatever error the
    // float step carries. The loop fills only entries 1 to 254.
    AppendEntry(text, form.Slider(1)->value(), form.Slider(2)->value(), form.Slider(3)->value());
    for (int k = 1; k < lastEntry; ++k)
        AppendEntry(text, PaletteEntry(form.Slider(1)->value(), v.stepRed, k),
                    PaletteEntry(form.Slider(2)->value(), v.stepGreen, k),
                    PaletteEntry(form.Slider(3)->value(), v.stepBlue, k));
    AppendEntry(text, form.Slider(4)->value(), form.Slider(5)->value(), form.Slider(6)->value());

    if (!platform::ensureTempFolder()) return false;
    // Written beside the target and renamed over it: a full disk never leaves half a palette.
    QSaveFile file(PalettePath());
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write cancels the save, which leaves any older palette in place.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return CommitWhole(file);
}

} // namespace shadechart
