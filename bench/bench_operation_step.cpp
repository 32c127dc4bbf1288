// The whole step of each operation on a 6000 x 4000 photo, from the menu item to the refreshed
// view (undo snapshot, routine, commit, refresh), against what it cannot avoid: the routine
// alone + one BMP write + one full refresh. Goal: step <= 1.3 x that floor. Before them, 100
// operations in a row, and the process's resident size after the first 3 and after all of them.
// Plain timing (best of a few runs); prints one line per operation. An argument runs only the
// operations whose name contains it.
#include "bench_window.h"
#include "peak_memory.h"
#include "photo.h"

#include "imaging/dib.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/open_dialog.h"
#include "shell/picture_buffer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using bench::seconds;

using imaging::DibHandle;

struct Bench : bench::BenchWindow {
    QString photoPath;

    // Five empty sections, then the extensions: list 0 opens BMP files directly.
    Bench() : BenchWindow("fin=*\nfin=*\nfin=*\nfin=*\nfin=*\n0=bmp\nfin=*\n") {
        photoPath = folder.filePath("photo.bmp");
        const DibHandle photo = imaging::DIBFromImage(bench::makePhoto());
        imaging::WriteDIBToFile(photo, photoPath, imaging::FormatBmp);
        imaging::DIBFree(photo);
        form->fileDialog.script = [this](const QString&, const QString&) { return photoPath; };
    }

    void openPhoto() { openWithTheDialog(); }
    // The floor: the routine on currentDib, one write of its result over a file as big as the
    // working file (a step replaces the working file, and freeing the old file's blocks is part
    // of that), one full refresh.
    double floor(const std::function<DibHandle(DibHandle)>& routine) {
        DibHandle result = 0;
        const QString path = folder.filePath("floor.bmp");
        QFile::remove(path);
        QFile::copy(document().workingPath(), path);
        const double r = seconds([&] { result = routine(document().current()); });
        const double w =
            seconds([&] { imaging::WriteDIBToFile(result, path, imaging::FormatBmp); });
        imaging::DIBFree(result);
        QFile::remove(path);
        form->display.forgetPicture();
        const double f = seconds([&] { document().refresh(); });
        return r + w + f;
    }
};

struct Case {
    const char* name;
    QMenu* menu;
    std::function<void(Bench&)> step;
    std::function<DibHandle(DibHandle)> routine;
};

qint64 mb(std::int64_t bytes) {
    return qint64(bytes / 1000000);
}

} // namespace

int main(int argc, char** argv) {
    bench::quietOffscreen();
    QApplication application(argc, argv);
    auto b = std::make_unique<Bench>();
    shell::MenuBar& m = b->form->menus;
    const auto item = [](QAction* action) { return [action](Bench&) { action->trigger(); }; };
    const auto drag = [](QSlider* slider, int position) {
        return [slider, position](Bench&) {
            slider->setSliderDown(true);
            slider->setSliderPosition(position);
            slider->setSliderDown(false);
        };
    };
    const std::vector<Case> cases = {
        {"RotateDIB 90 (Cadix)", m.image, item(m.Cadix),
         [](DibHandle d) { return imaging::RotateDIB(d, 90); }},
        {"MirrorDIB (Vertical)", m.image, item(m.Vertical),
         [](DibHandle d) { return imaging::MirrorDIB(d, -1); }},
        {"turn, mirror, turn (Horizon)", m.image, item(m.Horizon), bench::turnMirrorTurn},
        {"SmoothDIB (Adoucir)", m.image, item(m.Adoucir),
         [](DibHandle d) { return imaging::SmoothDIB(d, 1); }},
        {"GrayDIB (Echgris)", m.travail, item(m.Echgris),
         [](DibHandle d) { return imaging::GrayDIB(d); }},
        {"ExpandToTrueDIB (Vraicoul)", m.travail, item(m.Vraicoul),
         [](DibHandle d) { return imaging::ExpandToTrueDIB(d); }},
        {"DSTINVERT (negatif)", m.travail, item(m.negatif),
         [&b](DibHandle) {
             return imaging::DIBFromImage(imaging::InvertedPicture(b->form->Picture1->image()));
         }},
        {"BrightenDIB 140 (Slider1)", nullptr, drag(b->operations().panels.Slider1, 140),
         [](DibHandle d) { return imaging::BrightenDIB(d, 140); }},
        {"ReduceDIB 2 (Deux)", m.travail, item(m.Deux),
         [](DibHandle d) { return imaging::ReduceDIB(d, 2, -1); }},
        {"ReduceDIB 16 (Seize)", m.travail, item(m.Seize),
         [](DibHandle d) { return imaging::ReduceDIB(d, 16, -1); }},
        {"ReduceDIB 255 (Deucen)", m.travail, item(m.Deucen),
         [](DibHandle d) { return imaging::ReduceDIB(d, 255, -1); }},
        {"ReduceDIB 100 (Slider2)", nullptr, drag(b->operations().panels.Slider2, 100),
         [](DibHandle d) { return imaging::ReduceDIB(d, 100, -1); }},
        {"ReduceDIB 256 (huitbit)", m.options, item(m.huitbit),
         [](DibHandle d) { return imaging::ReduceDIB(d, 256, -1); }},
        {"ZoomDIB 50 (Slider7)", nullptr, drag(b->operations().panels.Slider7, 50),
         [](DibHandle d) { return imaging::ZoomDIB(d, 50, 50); }},
        {"ZoomDIB 150 (Slider3)", nullptr, drag(b->operations().panels.Slider3, 150),
         [](DibHandle d) { return imaging::ZoomDIB(d, 150, 150); }},
        {"reduce, zoom, HalftoneDIB (Demiton)", m.image, item(m.Demiton),
         [&b](DibHandle d) {
             const int p = int(26.0f / b->form->display.scale());
             const DibHandle a = imaging::ReduceDIB(d, 256, -1);
             const DibHandle z = imaging::ZoomDIB(a, p, p);
             const DibHandle h = imaging::HalftoneDIB(z);
             imaging::DIBFree(a);
             imaging::DIBFree(z);
             return h;
         }},
    };
    // An argument keeps only the operations whose name contains it, and leaves out the 100.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty()) {
        // 100 operations in a row first, while the process has held no other picture: what the
        // window holds with the photo, not what the floors and the zooms below left in the pool.
        b->openPhoto();
        std::int64_t afterThree = 0;
        QAction* cycle[] = {m.Cadix, m.Vertical, m.G90, m.Adoucir, m.negatif, m.Horizon};
        for (int i = 0; i < 100; ++i) {
            b->openMenu(i % 6 == 4 ? m.travail : m.image);
            cycle[i % 6]->trigger();
            if (i == 2) afterThree = bench::residentBytes();
        }
        std::printf("resident: %lld MB after 3 operations, %lld MB after 100\n", mb(afterThree),
                    mb(bench::residentBytes()));
    }
    std::printf("%-38s %9s %9s %7s\n", "operation on 6000 x 4000", "step s", "floor s", "ratio");
    for (const Case& c : cases) {
        if (!QString::fromLatin1(c.name).contains(only)) continue;
        double best = 1e9;
        double bestFloor = 1e9;
        for (int run = 0; run < 2; ++run) {
            b->openPhoto();
            b->form->menus.Gardervco->trigger(); // the 8-bit option off again
            // The panels open from their menu items; the menu opening is not part of the step.
            if (c.menu != nullptr) {
                b->openMenu(c.menu);
            } else {
                b->openMenu(m.travail);
                if (c.name[0] == 'B')
                    m.Brillance->trigger();
                else if (std::string(c.name).find("Slider2") != std::string::npos)
                    m.Autres->trigger();
                else if (std::string(c.name).find("Slider7") != std::string::npos)
                    m.Zoom->trigger();
                else
                    m.rechan->trigger();
            }
            bestFloor = std::min(bestFloor, b->floor(c.routine));
            best = std::min(best, seconds([&] { c.step(*b); }));
        }
        std::printf("%-38s %9.3f %9.3f %7.2f\n", c.name, best, bestFloor, best / bestFloor);
        std::fflush(stdout);
    }

    b.reset();
    return 0;
}
