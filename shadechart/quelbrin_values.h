#pragma once

#include "platform/twips.h"

#include <cstdint>

namespace shadechart {

// The program-wide values of Quelbrin. The application owns the one instance and hands it to
// ShadeChartWindow; a test builds its own with the twips ratio it wants.
struct QuelbrinValues {
    platform::Twips twips;
    // Change of each component from one swatch (or palette entry) to the next. Single precision
    // on purpose: the palette's entries are floor(left + k * step) with this float step, which
    // is what other tools reading the palette expect (85 to 0 gives 83 at entry 3, not 84).
    float stepRed = 0.0f;
    float stepGreen = 0.0f;
    float stepBlue = 0.0f;
    // The colour of the swatch being filled.
    std::int32_t shadeRed = 0;
    std::int32_t shadeGreen = 0;
    std::int32_t shadeBlue = 0;
    // Height in twips of one band of the chart bitmap.
    std::int16_t chartBandHeight = 0;
};

} // namespace shadechart
