// The wave window and the outside programs on a 6000 x 4000 photo, each against its goal:
// - one full-size rendering (the picture "Confirmer" hands over): at most 4 x a memcpy of the
//   picture into memory already touched; for usual settings, for the most demanding ones
//   (20 waves each way at full strength, where neighbouring columns seldom shift alike), and
//   for the slowest of every count of column waves at four strengths;
// - a change of a scroll bar (a click on its arrow, as a user gives it) until the preview is
// repainted:
//   within 50 ms;
// - "Confirmer" until the clipboard watch's tick has written the working file: at most
//   1.3 x (BMP encode + clipboard transfer + BMP write); the clipboard is this process's own, so
//   its transfer costs nothing here;
// - a "Divers Logiciels" item from the click until its program runs (posix_spawn returns once
//   the program's exec has succeeded): within 20 ms.
// Plain timing; medians and worst cases of several runs, one line per step. The renderings and
// their memcpy floor are timed in processor time, the steps a user waits for on the wall clock.
#include "bench_window.h"
#include "photo.h"

#include "compose/outside_exchange.h"
#include "imaging/dib.h"
#include "operations/wave_deformation.h"
#include "operations/wave_items.h"
#include "operations/wave_window.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/open_dialog.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double milliseconds(const std::function<void()>& run) {
    QElapsedTimer clock;
    clock.start();
    run();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The processor time of this thread, in milliseconds: on a machine shared with other work the
// wall clock measures the others too.
double cpuMilliseconds(const std::function<void()>& run) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    run();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

struct Times {
    std::vector<double> ms;
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double worst() { return *std::max_element(ms.begin(), ms.end()); }
};

void report(const char* name, double step, double floor, const char* unit = "ms") {
    std::printf("%-52s %9.1f %9.1f %7.2f  (%s)\n", name, step, floor, step / floor, unit);
    std::fflush(stdout);
}

operations::WaveSettings settings(double V, double Wn, double Av, double Ah) {
    operations::WaveSettings s;
    s.rowWaves = V;
    s.columnWaves = Wn;
    s.rowAmplitude = Av;
    s.columnAmplitude = Ah;
    return s;
}

void fullRendering(const QImage& photo) {
    const std::size_t bytes = std::size_t(photo.sizeInBytes());
    std::vector<uchar> target(bytes, 1);
    Times copy;
    for (int run = 0; run < 7; ++run)
        copy.ms.push_back(
            cpuMilliseconds([&] { std::memcpy(target.data(), photo.constBits(), bytes); }));
    const double floor = copy.median();
    const struct {
        const char* name;
        operations::WaveSettings s;
    } cases[] = {{"full-size rendering, 3 x 2 waves, strengths 80 / 20", settings(3, 2, -30, 30)},
                 {"full-size rendering, 20 x 20 waves, full strength", settings(20, 20, 50, -50)}};
    for (const auto& c : cases) {
        const operations::WavePlan plan(photo.width(), photo.height(), c.s);
        // Into the window's Buffer and Dest of the rendering before, as the memcpy writes into
        // memory already touched; then into new memory, whose first touch the system pays for.
        QImage dest;
        imaging::RowRing buffer;
        operations::DeformInto(photo, plan, dest, buffer);
        Times reused, fresh;
        for (int run = 0; run < 7; ++run) {
            reused.ms.push_back(
                cpuMilliseconds([&] { operations::DeformInto(photo, plan, dest, buffer); }));
            QImage result;
            fresh.ms.push_back(
                cpuMilliseconds([&] { result = operations::DeformedPicture(photo, plan); }));
        }
        report(c.name, reused.median(), floor, "x memcpy");
        report("  the same into new memory", fresh.median(), floor, "x memcpy");
    }

    // Every count of column waves the window offers, at four strengths, the rows still or at 20
    // waves full strength: the slowest setting, medians of 5 renderings into the same memory,
    // each against the median of 5 memcpys taken in turn with them, since a setting's renderings
    // last a fifth of a second and other programs come and go on a shared machine.
    QImage dest;
    imaging::RowRing buffer;
    double worstRatio = 0, worstStep = 0, worstFloor = 0;
    operations::WaveSettings worstSettings;
    int settingsTried = 0;
    for (int columnWaves = 1; columnWaves <= 20; ++columnWaves)
        for (double columnStrength : {-50.0, -30.0, 30.0, 50.0})
            for (int rowWaves : {1, 20}) {
                const operations::WaveSettings s =
                    settings(rowWaves, columnWaves, rowWaves == 1 ? 0 : 50, columnStrength);
                const operations::WavePlan plan(photo.width(), photo.height(), s);
                Times runs, copies;
                for (int run = 0; run < 5; ++run) {
                    copies.ms.push_back(cpuMilliseconds(
                        [&] { std::memcpy(target.data(), photo.constBits(), bytes); }));
                    runs.ms.push_back(cpuMilliseconds(
                        [&] { operations::DeformInto(photo, plan, dest, buffer); }));
                }
                ++settingsTried;
                if (runs.median() / copies.median() > worstRatio) {
                    worstRatio = runs.median() / copies.median();
                    worstStep = runs.median();
                    worstFloor = copies.median();
                    worstSettings = s;
                }
            }
    std::printf("%-52s %9.1f %9.1f %7.2f  (x memcpy; slowest of %d: %g x %g waves, "
                "amplitudes %g / %g)\n",
                "full-size rendering, 1 to 20 column waves", worstStep, worstFloor, worstRatio,
                settingsTried, worstSettings.rowWaves, worstSettings.columnWaves,
                worstSettings.rowAmplitude, worstSettings.columnAmplitude);
    std::printf("%-52s %9.1f\n", "  memcpy of the picture (72 MB)", floor);
}

struct Bench : bench::BenchWindow {
    QString photoPath;
    Bench() : BenchWindow("1=Vrai\nfin=*\n1=true\nfin=*\nfin=*\nfin=*\nfin=*\n0=bmp\nfin=*\n") {
        photoPath = folder.filePath("photo.bmp");
        imaging::WritePictureToFile(bench::makePhoto(), photoPath, imaging::FormatBmp);
        form->fileDialog.script = [this](const QString&, const QString&) { return photoPath; };
        openMenu(form->menus.Fichier);
        openWithTheDialog();
    }
};

void waveWindow(Bench& b) {
    Bench::openMenu(b.form->menus.image);
    b.form->menus.Deform->trigger();
    operations::WaveWindow* wave = b.operations().wave.window.data();
    if (wave == nullptr) {
        std::fprintf(stderr, "the wave window did not open\n");
        std::exit(1);
    }
    // Changes through the four bars and the options, up to 20 waves at full strength.
    Times change;
    constexpr auto up = QAbstractSlider::SliderSingleStepAdd;
    constexpr auto down = QAbstractSlider::SliderSingleStepSub;
    const struct {
        QScrollBar* bar;
        QAbstractSlider::SliderAction step;
        int times;
    } moves[] = {{wave->VEnergy, up, 50}, {wave->VWave, up, 19},     {wave->HEnergy, down, 50},
                 {wave->HWave, up, 19},   {wave->VEnergy, down, 20}, {wave->HWave, down, 10}};
    for (const auto& m : moves)
        for (int i = 0; i < m.times; ++i)
            change.ms.push_back(milliseconds([&] {
                m.bar->triggerAction(m.step); // a click on the bar's arrow
                wave->Image1->repaint();
            }));
    std::printf("%-52s %9.1f %9.1f %7s  (ms, goal 50; %zu changes)\n",
                "scroll-bar change to the repainted preview: median", change.median(), 50.0, "",
                change.ms.size());
    std::printf("%-52s %9.1f\n", "  worst change", change.worst());

    // "Confirmer" and the watch's tick, against encode + write of the same picture.
    const QImage result = wave->result();
    const QString floorFile = b.folder.filePath("floor.bmp");
    Times step, floor;
    for (int run = 0; run < 5; ++run) {
        step.ms.push_back(milliseconds([&] {
            wave->Command1->click();
            b.compose().exchange.clipboardWatch().check();
        }));
        floor.ms.push_back(milliseconds([&] {
                               QByteArray bytes;
                               QBuffer buffer(&bytes);
                               buffer.open(QIODevice::WriteOnly);
                               result.save(&buffer, "BMP");
                           }) +
                           milliseconds([&] {
                               imaging::WritePictureToFile(result, floorFile, imaging::FormatBmp);
                           }));
    }
    report("\"Confirmer\" to the working file (watch tick)", step.median(), floor.median(),
           "x (BMP encode + write)");
    wave->close();
}

void programStart(Bench& b) {
    Times start;
    for (int run = 0; run < 50; ++run) {
        Bench::openMenu(b.form->menus.Divers);
        start.ms.push_back(milliseconds([&] { b.form->menus.T[1]->trigger(); }));
    }
    std::printf("%-52s %9.2f %9.1f %7s  (ms, goal 20; worst %.2f)\n",
                "\"Divers Logiciels\" item to its program running", start.median(), 20.0, "",
                start.worst());
}

} // namespace

int main(int argc, char** argv) {
    bench::quietOffscreen();
    QApplication application(argc, argv);
    std::printf("%-52s %9s %9s %7s\n", "step on 6000 x 4000", "step", "floor", "ratio");
    fullRendering(bench::makePhoto().convertToFormat(QImage::Format_BGR888));
    Bench b;
    waveWindow(b);
    programStart(b);
    return 0;
}
