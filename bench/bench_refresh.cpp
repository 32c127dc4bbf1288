// RefreshDisplay on a 6000 x 4000 24-bit working file (72 MB), against what it cannot avoid:
// one read of the BMP and one smooth scaling to the fitted size. Goals: a full refresh costs at
// most 1.5 x that floor; a Timer1 tick on an unchanged file at most 5% of a full refresh.
#include "bench_window.h"
#include "photo.h"

#include "imaging/dib.h"
#include "platform/twips_placement.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Setup : bench::BenchWindow {
    QSize fitted;

    Setup() : BenchWindow("fin=*\n") {
        const imaging::DibHandle photo = imaging::DIBFromImage(bench::makePhoto());
        imaging::WriteDIBToFile(photo, document().workingPath(), imaging::FormatBmp);
        imaging::DIBFree(photo);
        // A working file that has been quiet for more than a second, as between two ticks.
        QThread::msleep(1100);
        document().refresh();
        fitted = form->Image1->size();
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Setup> theSetup;

Setup& setup() {
    if (!theSetup) theSetup = std::make_unique<Setup>();
    return *theSetup;
}

// One read of the working file by the fastest reader the programs have.
QImage readWorkingFile(Setup& s) {
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(s.document().workingPath());
    QImage picture = imaging::DIBImage(dib);
    imaging::DIBFree(dib);
    return picture;
}

void BM_ReadBmp(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(readWorkingFile(s));
}

void BM_ReadAndScale(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        const QImage picture = readWorkingFile(s);
        benchmark::DoNotOptimize(
            imaging::ScaledPicture(picture, s.fitted.width(), s.fitted.height()));
    }
}

void BM_FullRefresh(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        s.form->display.forgetPicture(); // as after any change of the file
        s.document().refresh();
    }
    state.counters["view_px"] = s.form->Image1->width();
}

void BM_TickUnchanged(benchmark::State& state) {
    Setup& s = setup();
    s.document().refresh();
    for (auto _ : state)
        s.document().refresh();
}

} // namespace

BENCHMARK(BM_ReadBmp)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadAndScale)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_TickUnchanged)->Unit(benchmark::kMillisecond)->MinTime(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theSetup.reset();
    return 0;
}
