// The tuning of ReduceDIB: libimagequant's speed setting and the size of the sample its palette
// is chosen from, on the 6000 x 4000 photo at 256 and 16 colours. Besides the time, each case
// reports the remaining error against the photo (mean squared error per channel, lower is
// better): mse pixel by pixel (dithering noise included) and mse_4x4 between means of 4 x 4
// blocks (what the eye sees), so that speed is never bought with visibly worse pictures.
#include "photo.h"

#include "imaging/reduce.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

const QImage& photo() {
    static const QImage picture = bench::makePhoto();
    return picture;
}

// The error as seen from a little farther: means of 4 x 4 blocks compared, so that the fine
// noise of dithering, which the eye averages away, does not count.
double blockMeanSquaredError(const QImage& reduced, const QImage& original) {
    const QList<QRgb> table = reduced.colorTable();
    double sum = 0;
    int blocks = 0;
    for (int by = 0; by + 4 <= original.height(); by += 4)
        for (int bx = 0; bx + 4 <= original.width(); bx += 4) {
            int d[3] = {0, 0, 0};
            for (int y = by; y < by + 4; ++y) {
                const uchar* o = original.constScanLine(y);
                const uchar* r = reduced.constScanLine(y);
                for (int x = bx; x < bx + 4; ++x) {
                    const QRgb c = table[reduced.format() == QImage::Format_Mono
                                             ? (r[x >> 3] >> (7 - (x & 7))) & 1
                                             : r[x]];
                    d[0] += qBlue(c) - o[3 * x];
                    d[1] += qGreen(c) - o[3 * x + 1];
                    d[2] += qRed(c) - o[3 * x + 2];
                }
            }
            for (int c = 0; c < 3; ++c)
                sum += (d[c] / 16.0) * (d[c] / 16.0);
            ++blocks;
        }
    return sum / (3.0 * blocks);
}

double meanSquaredError(const QImage& reduced, const QImage& original) {
    const QList<QRgb> table = reduced.colorTable();
    double sum = 0;
    for (int y = 0; y < original.height(); ++y) {
        const uchar* o = original.constScanLine(y);
        const uchar* r = reduced.constScanLine(y);
        for (int x = 0; x < original.width(); ++x) {
            const QRgb c =
                table[reduced.format() == QImage::Format_Mono ? (r[x >> 3] >> (7 - (x & 7))) & 1
                                                              : r[x]];
            const int db = qBlue(c) - o[3 * x], dg = qGreen(c) - o[3 * x + 1],
                      dr = qRed(c) - o[3 * x + 2];
            sum += db * db + dg * dg + dr * dr;
        }
    }
    return sum / (3.0 * original.width() * original.height());
}

// Arguments: colours, speed, sample size in thousands of pixels (0: the whole picture), own
// remapping (1) or libimagequant's (0).
void BM_Reduce(benchmark::State& state) {
    imaging::ReduceTuning tuning;
    tuning.speed = int(state.range(1));
    tuning.sampleTarget = int(state.range(2) * 1000);
    tuning.ownRemap = state.range(3) != 0;
    QImage reduced;
    for (auto _ : state) {
        reduced = imaging::reducePicture(photo(), int(state.range(0)), tuning);
        benchmark::DoNotOptimize(reduced.constBits());
    }
    state.counters["mse"] = meanSquaredError(reduced, photo());
    state.counters["mse_4x4"] = blockMeanSquaredError(reduced, photo());
}

void Cases(benchmark::internal::Benchmark* b) {
    // libimagequant alone (default speed, whole picture), then the steps to the chosen tuning
    // (speed 4, 1 million pixel sample, own remapping) and its neighbours.
    for (int colours : {256, 16}) {
        b->Args({colours, 4, 0, 0});
        b->Args({colours, 10, 0, 0});
        b->Args({colours, 4, 2000, 0});
        b->Args({colours, 4, 2000, 1});
        b->Args({colours, 4, 1000, 1});
        b->Args({colours, 4, 500, 1});
        b->Args({colours, 4, 250, 1});
        b->Args({colours, 6, 500, 1});
        b->Args({colours, 6, 250, 1});
        b->Args({colours, 3, 1000, 1});
        b->Args({colours, 6, 1000, 1});
    }
}
BENCHMARK(BM_Reduce)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
