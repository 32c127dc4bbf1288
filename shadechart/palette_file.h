#pragma once

#include <QString>

namespace shadechart {

class ShadeChartWindow;

// The palette file in the temporary folder: "palette.pal".
QString PalettePath();

// Entry k (1..254) of one component of the palette: floor(left + k * step), formed in double
// precision from the float step.
int PaletteEntry(int left, float step, int k);

// Writes the 256-entry JASC-PAL palette from the left colour to the right colour: the lines
// "JASC-PAL", "0100", "256", then one line "red green blue" per entry, every line ended by
// CR LF. Entry 0 is the left colour and entry 255 the right colour, straight from the sliders;
// stepRed, stepGreen and stepBlue become (right - left) / 255 as floats. The file is replaced
// whole or not at all: false, and any older file left as it was, when the temporary folder
// cannot be made or the file cannot be written.
bool WritePaletteFile(ShadeChartWindow& form);

} // namespace shadechart
