// Opening a 6000 x 4000 JPEG (quality 90) through "Ouvrir", "Autres" and the file dialog, until
// the view shows it, against what it cannot avoid: the decode (ReadFileIntoDIB), one BMP write
// over a file as big as the working file and one full refresh. Goal: at most 1.3 x the floor.
// Plain timing: best and median of seven openings, each right after the one before (its write
// still syncing) and after a floor measured on a quiet disk.
#include "bench_window.h"
#include "photo.h"

#include "imaging/dib.h"
#include "shell/main_window.h"
#include "shell/open_dialog.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::seconds;

} // namespace

int main(int argc, char** argv) {
    bench::quietOffscreen();
    QApplication application(argc, argv);
    // Five empty sections, then the extensions: list 0 opens JPEG files directly.
    bench::BenchWindow b("fin=*\nfin=*\nfin=*\nfin=*\nfin=*\n0=jpg\nfin=*\n");
    const QString jpeg = b.folder.filePath("photo.jpg");
    if (!bench::makePhoto().save(jpeg, "JPEG", 90)) {
        std::fprintf(stderr, "the JPEG could not be written\n");
        return 1;
    }
    b.form->fileDialog.script = [&jpeg](const QString&, const QString&) { return jpeg; };
    b.form->show();
    b.openWithTheDialog(); // the working file exists from here on, as the floor's write needs

    double floor = 1e9;
    for (int run = 0; run < 3; ++run) {
        imaging::FlushPendingWrites();
        imaging::DibHandle dib = 0;
        const double decode = seconds([&] { dib = imaging::ReadFileIntoDIB(jpeg); });
        const double write = b.writeOverWorkingSize(dib);
        imaging::DIBFree(dib);
        floor = std::min(floor, decode + write + b.fullRefresh());
    }
    std::vector<double> steps;
    for (int run = 0; run < 7; ++run)
        steps.push_back(seconds([&] { b.openWithTheDialog(); }));
    std::sort(steps.begin(), steps.end());
    std::printf("%-44s %8s %8s %8s %7s %7s\n", "opening a 6000 x 4000 JPEG", "best", "median",
                "floor", "best", "median");
    std::printf("%-44s %8.3f %8.3f %8.3f %7.2f %7.2f\n", "Ouvrir, Autres, the dialog's name",
                steps.front(), steps[steps.size() / 2], floor, steps.front() / floor,
                steps[steps.size() / 2] / floor);
    return 0;
}
