// Google Benchmark of every picture routine on the 6000 x 4000 photo-like picture, with a
// memcpy of the same picture as the floor. Each benchmark also reports, from one extra run,
//   peak_ratio: the routine's peak memory (input + everything it allocated at its peak)
//               divided by input + output; the goal is below 3.
// The timed runs reuse the pixel block the previous run freed (imaging/picture_memory.h), as the
// program's operations do; the first touch of fresh pages is in CopyDIB_fresh.
// bench/run_bench.sh turns the medians into multiples of the memcpy floor.
#include "peak_memory.h"
#include "photo.h"

#include "imaging/dib.h"
#include "imaging/picture_memory.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstring>
#include <functional>
#include <memory>

using namespace imaging;

namespace {

qsizetype pictureBytes(DibHandle dib) {
    return DIBImage(dib).sizeInBytes();
}

// The photo in a picture of the library's own making (as a reader makes it: large pages).
DibHandle truePhoto() {
    static const DibHandle dib = [] {
        const DibHandle made = DIBFromImage(bench::makePhoto());
        const DibHandle copy = CopyDIB(made);
        DIBFree(made);
        return copy;
    }();
    return dib;
}

// The photo reduced to 256 colours: the palette input of the expansion and of brightness.
DibHandle palettePhoto() {
    static const DibHandle dib = ReduceDIB(truePhoto(), 256, -1);
    return dib;
}

// The picture the halftone command really gets: the photo at 26 %.
DibHandle halftoneInput() {
    static const DibHandle dib = ZoomDIB(palettePhoto(), 26, 26);
    return dib;
}

void runRoutine(benchmark::State& state, DibHandle input,
                const std::function<DibHandle(DibHandle)>& routine) {
    // One run outside the timing for the memory figures, with the pool of freed pixel blocks
    // emptied so that it counts every page the routine needs. The timed runs then find the
    // block the previous run freed, as each operation of the program finds the previous one's.
    releasePooledPixels();
    bench::resetPeakMemory();
    const std::int64_t before = bench::residentBytes();
    const DibHandle first = routine(input);
    const std::int64_t peak = bench::peakResidentBytes();
    if (!first) {
        state.SkipWithError("the routine gave 0");
        return;
    }
    const double in = double(pictureBytes(input)), out = double(pictureBytes(first));
    DIBFree(first);
    for (auto _ : state) {
        const DibHandle result = routine(input);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        DIBFree(result);
        state.ResumeTiming();
    }
    state.counters["peak_ratio"] =
        (in + double(std::max<std::int64_t>(0, peak - before))) / (in + out);
    state.counters["out_MB"] = out / 1e6;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in));
}

void BM_MemcpyFloor(benchmark::State& state) {
    const QImage photo = DIBImage(truePhoto());
    const std::size_t n = std::size_t(photo.sizeInBytes());
    std::unique_ptr<uchar[]> target(new uchar[n]);
    std::memset(target.get(), 1, n); // touched once: the floor counts no page faults
    for (auto _ : state) {
        std::memcpy(target.get(), photo.constBits(), n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(n));
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// A copy into fresh pages every time: what a picture costs when no freed block can serve it.
void BM_CopyDIB_fresh(benchmark::State& state) {
    const DibHandle input = truePhoto();
    for (auto _ : state) {
        state.PauseTiming();
        releasePooledPixels();
        state.ResumeTiming();
        const DibHandle result = CopyDIB(input);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        DIBFree(result);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * pictureBytes(input));
}
BENCHMARK(BM_CopyDIB_fresh)->Unit(benchmark::kMillisecond)->UseRealTime();

#define ROUTINE_BENCH(name, input, call)                                                           \
    void BM_##name(benchmark::State& state) {                                                      \
        runRoutine(state, input(), [](DibHandle h) { return call; });                              \
    }                                                                                              \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime()

ROUTINE_BENCH(CopyDIB, truePhoto, CopyDIB(h));
ROUTINE_BENCH(RotateDIB_90, truePhoto, RotateDIB(h, 90));
ROUTINE_BENCH(RotateDIB_180, truePhoto, RotateDIB(h, 180));
ROUTINE_BENCH(RotateDIB_270, truePhoto, RotateDIB(h, 270));
ROUTINE_BENCH(MirrorDIB, truePhoto, MirrorDIB(h, -1));
ROUTINE_BENCH(ClipDIB_4000x3000, truePhoto, ClipDIB(h, 1000, 500, 4000, 3000));
ROUTINE_BENCH(ExpandToTrueDIB_from256, palettePhoto, ExpandToTrueDIB(h));
ROUTINE_BENCH(BrightenDIB_150, truePhoto, BrightenDIB(h, 150));
ROUTINE_BENCH(BrightenDIB_150_palette, palettePhoto, BrightenDIB(h, 150));
ROUTINE_BENCH(GrayDIB, truePhoto, GrayDIB(h));
ROUTINE_BENCH(SmoothDIB, truePhoto, SmoothDIB(h, 1));
ROUTINE_BENCH(ZoomDIB_50, truePhoto, ZoomDIB(h, 50, 50));
ROUTINE_BENCH(ZoomDIB_150, truePhoto, ZoomDIB(h, 150, 150));
ROUTINE_BENCH(ZoomDIB_26_palette, palettePhoto, ZoomDIB(h, 26, 26));
ROUTINE_BENCH(HalftoneDIB, truePhoto, HalftoneDIB(h));
ROUTINE_BENCH(HalftoneDIB_after26, halftoneInput, HalftoneDIB(h));
ROUTINE_BENCH(MergeDIB_offset, truePhoto, MergeDIB(h, palettePhoto(), 1500, -1000));
ROUTINE_BENCH(ReduceDIB_256, truePhoto, ReduceDIB(h, 256, -1));
ROUTINE_BENCH(ReduceDIB_16, truePhoto, ReduceDIB(h, 16, -1));
ROUTINE_BENCH(ReduceDIB_2, truePhoto, ReduceDIB(h, 2, -1));

// The window's view of the photo: ScaledPicture to width x height (the window's 90 % is
// 1150 x 770 here; a small window, a large screen, a rotated photo), from the true-colour photo
// (24) or its 256-colour reduction (8), as the refresh gets them from the working file.
void BM_ScaledPicture(benchmark::State& state) {
    const QImage photo = DIBImage(state.range(2) == 8 ? palettePhoto() : truePhoto());
    const QImage source = state.range(3) ? photo.transformed(QTransform().rotate(90)) : photo;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScaledPicture(source, int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_ScaledPicture)
    ->ArgNames({"w", "h", "bits", "turned"})
    ->Args({1150, 770, 24, 0})
    ->Args({575, 385, 24, 0})
    ->Args({2300, 1540, 24, 0})
    ->Args({513, 770, 24, 1})
    ->Args({1150, 770, 8, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
