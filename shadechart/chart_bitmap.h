#pragma once

#include <QString>

namespace shadechart {

class ShadeChartWindow;

// The chart bitmap in the temporary folder: "nuances.bmp".
QString ChartPath();

// Turns the palette file into the chart bitmap: one band of chartBandHeight twips (the window's
// outer height / 255, rounded half to even; 15 at the design height) per palette entry, entry 0
// at the top, drawn on an image of the window's outer size filled with the window's background.
// The strip 50 pixels wide and as tall as the window is cut out with ClipDIB, written as a BMP
// over "nuances.bmp", shown in the hidden Image1 and put on the system clipboard.
// Stops silently, with false and the clipboard untouched, when the palette cannot be read or a
// step of the image library or a write fails; a failed write leaves no partial file.
bool MakeChartBitmap(ShadeChartWindow& form);

} // namespace shadechart
