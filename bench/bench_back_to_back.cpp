// Steps run back to back on a 6000 x 4000 photo: each one starts as soon as the one before has
// refreshed the view, so its write of the working file lands while the previous write's sync and
// the release of the file it replaced still run in the background. Each step against its floor
// measured on a quiet disk (every earlier write synced first): what the step cannot avoid. Goal:
// every step, the slowest of a series included, at most 1.3 x its floor.
// - quick operations (turn, mirror, smoothing, turn-mirror-turn, negative), one after the other
//   from their menu items;
// - the colouring's "Confirmer", the panel opened again between two (opening writes nothing);
//   floor = raster operation over the picture + one BMP write + one full refresh;
// - the merge's "Confirmer" right after "Charger" wrote the second picture's copy; floor = read
//   of that copy + raster operation + one BMP write + one full refresh;
// - the cut of a 4000 x 3000 rectangle right after the photo was opened (a write of the working
//   file); floor = read of the working file + 24-bit expansion + clip + the piece's two BMP
//   writes (the working file and the clip's file) + one full refresh of the piece.
// Plain timing; one line per step: median and slowest of the series, the floor, both ratios.
#include "bench_window.h"
#include "photo.h"

#include "compose/colourising.h"
#include "compose/merging.h"
#include "compose/special_clipboard.h"
#include "imaging/dib.h"
#include "imaging/raster_operation.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/open_dialog.h"
#include "shell/picture_buffer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using bench::seconds;
using imaging::DibHandle;

constexpr int kSeries = 8;

struct Bench : bench::PhotoWindow {
    // The floor on a quiet disk: every earlier write synced before it starts, best of three.
    double quietFloor(const std::function<double()>& floor) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            imaging::FlushPendingWrites();
            best = std::min(best, floor());
        }
        return best;
    }
    // The raster operation of a step that combines two whole pictures, then its write and refresh.
    double combineFloor(const QImage& destination, const QImage& source) {
        QImage drawn;
        const double r = seconds([&] {
            drawn = imaging::DrawWithRasterOperation(destination, source, 0, 0,
                                                     imaging::RasterOperation::SourceInvert);
        });
        const DibHandle result = imaging::DIBFromImage(drawn);
        const double w = writeOverWorkingSize(result);
        imaging::DIBFree(result);
        return r + w + fullRefresh();
    }
};

void report(const char* name, std::vector<double> steps, double floor) {
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2], slowest = steps.back();
    std::printf("%-34s %8.3f %8.3f %8.3f %7.2f %7.2f\n", name, median, slowest, floor,
                median / floor, slowest / floor);
    std::fflush(stdout);
}

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

void quickOperation(Bench& b, const char* name, QMenu* menu, QAction* item,
                    const std::function<DibHandle(DibHandle)>& routine) {
    b.openPhoto();
    const double floor = b.quietFloor([&] {
        DibHandle result = 0;
        const double r = seconds([&] { result = routine(b.document().current()); });
        const double w = b.writeOverWorkingSize(result);
        imaging::DIBFree(result);
        return r + w + b.fullRefresh();
    });
    std::vector<double> steps;
    for (int i = 0; i < kSeries; ++i) {
        b.openMenu(menu);
        steps.push_back(seconds([&] { item->trigger(); }));
    }
    report(name, steps, floor);
}

void colouringConfirm(Bench& b) {
    b.openPhoto();
    const double floor = b.quietFloor([&] {
        const QImage layer =
            imaging::SolidPicture(bench::kPhotoWidth, bench::kPhotoHeight, qRgb(5, 0, 0));
        return b.combineFloor(layer, imaging::DIBImage(b.document().current()));
    });
    std::vector<double> steps;
    for (int i = 0; i < kSeries; ++i) {
        b.openMenu(b.form->menus.travail);
        b.form->menus.colori->trigger();
        compose::ColourPanel& panel = b.compose().colourPanel;
        panel.Slider4->triggerAction(QAbstractSlider::SliderPageStepAdd);
        panel.Option[5]->click();
        steps.push_back(seconds([&] { panel.Command2->click(); }));
        if (!panel.Frame4->isHidden()) fail("the colouring failed");
    }
    report("colouring, Confirmer", steps, floor);
}

void mergeConfirm(Bench& b) {
    b.openPhoto();
    compose::MergePanel& panel = b.compose().mergePanel;
    const auto openAndLoad = [&] {
        b.openMenu(b.form->menus.image);
        b.form->menus.fusion->trigger();
        b.form->fileDialog.script = [&b](const QString&, const QString&) { return b.secondPath; };
        panel.Command3->click();
    };
    const double floor = b.quietFloor([&] {
        DibHandle second = 0;
        const double r = seconds([&] { second = imaging::ReadFileIntoDIB(b.secondPath); });
        const double rest =
            b.combineFloor(imaging::DIBImage(b.document().current()), imaging::DIBImage(second));
        imaging::DIBFree(second);
        return r + rest;
    });
    std::vector<double> steps;
    for (int i = 0; i < kSeries; ++i) {
        openAndLoad();
        steps.push_back(seconds([&] { panel.Command5->click(); }));
        if (panel.session.state != compose::MergeState::Placing) fail("the merge failed");
        b.openPhoto();
    }
    report("merge, Confirmer after Charger", steps, floor);
}

void rightClick(shell::MainWindow& form, QPointF at) {
    QWidget* view = form.Image1;
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
}

void cut(Bench& b) {
    b.openPhoto();
    const double floor = b.quietFloor([&] {
        DibHandle read = 0, expanded = 0, clip = 0;
        const double r =
            seconds([&] { read = imaging::ReadFileIntoDIB(b.document().workingPath()); });
        const double e = seconds([&] { expanded = imaging::ExpandToTrueDIB(read); });
        const double c = seconds([&] { clip = imaging::ClipDIB(expanded, 1000, 500, 4000, 3000); });
        const double w =
            b.writeOverWorkingSize(clip) + seconds([&] {
                imaging::WriteDIBToFile(clip, compose::SpecialClipboardPath(b.document()),
                                        imaging::FormatBmp);
            });
        for (DibHandle dib : {read, expanded, clip})
            imaging::DIBFree(dib);
        return r + e + c + w + b.fullRefresh();
    });
    std::vector<double> steps;
    for (int i = 0; i < kSeries; ++i) {
        b.openPhoto();
        b.openMenu(b.form->menus.Edition);
        b.openMenu(b.form->menus.pps);
        b.form->menus.Clipcpb->trigger();
        rightClick(*b.form, QPointF(1000, 500));
        steps.push_back(seconds([&] { rightClick(*b.form, QPointF(5000, 3500)); }));
        if (b.compose().selection.state != compose::ClipState::Idle) fail("the cut failed");
    }
    report("cut 4000 x 3000, after opening", steps, floor);
}

} // namespace

int main(int argc, char** argv) {
    bench::quietOffscreen();
    QApplication application(argc, argv);
    auto b = std::make_unique<Bench>();
    b->form->show();
    std::printf("%-34s %8s %8s %8s %7s %7s\n", "step on 6000 x 4000, back to back", "median",
                "slowest", "floor", "median", "slowest");
    shell::MenuBar& m = b->form->menus;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"RotateDIB 90 (Cadix)",
         [&] {
             quickOperation(*b, "RotateDIB 90 (Cadix)", m.image, m.Cadix,
                            [](DibHandle d) { return imaging::RotateDIB(d, 90); });
         }},
        {"MirrorDIB (Vertical)",
         [&] {
             quickOperation(*b, "MirrorDIB (Vertical)", m.image, m.Vertical,
                            [](DibHandle d) { return imaging::MirrorDIB(d, -1); });
         }},
        {"SmoothDIB (Adoucir)",
         [&] {
             quickOperation(*b, "SmoothDIB (Adoucir)", m.image, m.Adoucir,
                            [](DibHandle d) { return imaging::SmoothDIB(d, 1); });
         }},
        {"turn, mirror, turn (Horizon)",
         [&] {
             quickOperation(*b, "turn, mirror, turn (Horizon)", m.image, m.Horizon,
                            bench::turnMirrorTurn);
         }},
        {"DSTINVERT (negatif)",
         [&] {
             quickOperation(*b, "DSTINVERT (negatif)", m.travail, m.negatif, [&b](DibHandle) {
                 return imaging::DIBFromImage(imaging::InvertedPicture(b->form->Picture1->image()));
             });
         }},
        {"colouring", [&] { colouringConfirm(*b); }},
        {"merge", [&] { mergeConfirm(*b); }},
        {"cut", [&] { cut(*b); }},
    };
    // An argument keeps only the steps whose name contains it.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const auto& [name, run] : steps)
        if (QString::fromLatin1(name).contains(only)) run();
    b.reset();
    return 0;
}
