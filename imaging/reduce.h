#pragma once

// The colour reduction behind ReduceDIB, with its tuning open to the benchmarks.

#include <QImage>

namespace imaging {

struct ReduceTuning {
    int speed = 4;          // libimagequant's speed, 1 (slowest, best) to 10
    int sampleTarget = 0;   // pixels the palette is chosen from; 0 = the whole picture
    float dithering = 1.0f; // Floyd-Steinberg error diffusion, 0 to 1
    // Lay the pixels down with our own Floyd-Steinberg pass over a colour lookup cache, on all
    // cores, instead of libimagequant's remapping (which runs on one core).
    bool ownRemap = true;
};

// The tuning ReduceDIB uses (chosen by bench/bench_reduce_tuning.cpp, see docs/reduce.md).
ReduceTuning reduceTuning();

// The picture with at most colourCount (2..256) colours: Format_Mono for 2, else Indexed8.
// Pictures that already have at most that many colours keep them exactly. A null image after
// reporting the failure under routine.
QImage reducePicture(const QImage& picture, int colourCount, const ReduceTuning& tuning,
                     const char* routine = "ReduceDIB");

} // namespace imaging
