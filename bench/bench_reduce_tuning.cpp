// The tuning of ReduceDIB: libimagequant's speed setting and the size of the sample its palette
// is chosen from, on the 6000 x 4000 photo at 256 and 16 colours. Besides the time, each case
// reports the remaining error against the photo (mean squared error per channel, lower is
// better; dithering included), so that speed is never bought with visibly worse pictures.
#include "photo.h"

#include "imaging/reduce.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

const QImage& photo() {
    static const QImage picture = bench::makePhoto();
    return picture;
}

double meanSquaredError(const QImage& reduced, const QImage& original) {
    const QList<QRgb> table = reduced.colorTable();
    double sum = 0;
    for (int y = 0; y < original.height(); ++y) {
        const uchar* o = original.constScanLine(y);
        const uchar* r = reduced.constScanLine(y);
        for (int x = 0; x < original.width(); ++x) {
            const QRgb c = table[reduced.format() == QImage::Format_Mono ? (r[x >> 3] >> (7 - (x & 7))) & 1 : r[x]];
            const int db = qBlue(c) - o[3 * x], dg = qGreen(c) - o[3 * x + 1], dr = qRed(c) - o[3 * x + 2];
            sum += db * db + dg * dg + dr * dr;
        }
    }
    return sum / (3.0 * original.width() * original.height());
}

// Arguments: colours, speed, sample size in thousands of pixels (0: the whole picture).
void BM_Reduce(benchmark::State& state) {
    imaging::ReduceTuning tuning;
    tuning.speed = int(state.range(1));
    tuning.sampleTarget = int(state.range(2) * 1000);
    QImage reduced;
    for (auto _ : state) {
        reduced = imaging::reducePicture(photo(), int(state.range(0)), tuning);
        benchmark::DoNotOptimize(reduced.constBits());
    }
    state.counters["mse"] = meanSquaredError(reduced, photo());
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int colours : {256, 16})
        for (auto [speed, sample] : {std::pair{4, 0}, {10, 0}, {4, 4000}, {4, 2000}, {3, 2000}, {4, 1000}, {6, 2000}})
            b->Args({colours, speed, sample});
}
BENCHMARK(BM_Reduce)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
