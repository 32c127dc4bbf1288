// Colourising and merging on a 6000 x 4000 photo, each step from the user's action to its end
// (the view refreshed), against what it cannot avoid. Goals:
// - a move of a colour slider redraws the sample in at most 5 ms (it works on the reduced copy);
// - "Confirmer" of the colouring, and each drop of the merge, at most 1.3 x the floor: the raster
//   operation over the whole picture + one BMP write over a file as big as the working file + one
//   full refresh;
// - the raster operation itself at most 3 x a memcpy of the picture (one thread, into memory
//   already touched). Qt's own raster operations (QPainter::RasterOp_*) on 32-bit pictures run
//   beside it for comparison, with whether they give the same colours.
// Plain timing, best of several runs; one line per step.
#include "bench_window.h"
#include "photo.h"

#include "compose/merging.h"
#include "imaging/dib.h"
#include "imaging/raster_operation.h"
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
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::seconds;

using imaging::DibHandle;
using imaging::RasterOperation;

double best(int runs, const std::function<void()>& run) {
    double b = 1e9;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, seconds(run));
    return b;
}

void report(const char* name, double step, double floor) {
    std::printf("%-50s %9.4f %9.4f %7.2f\n", name, step, floor, step / floor);
    std::fflush(stdout);
}

struct Bench : bench::PhotoWindow {
    // The raster operation over the whole picture, as the floors count it.
    double rasterOperation(const QImage& destination, const QImage& source, DibHandle& result) {
        QImage drawn;
        const double r = seconds([&] {
            drawn = imaging::DrawWithRasterOperation(destination, source, 0, 0,
                                                     RasterOperation::SourceInvert);
        });
        result = imaging::DIBFromImage(drawn);
        return r;
    }
};

// The raster operation against a memcpy of the picture, and against Qt's raster operation on
// 32-bit pictures (already converted: the conversions are not counted).
void rasterOperations() {
    const QImage photo = bench::makePhoto();
    const QImage other = bench::makePhoto(bench::kPhotoWidth, bench::kPhotoHeight, 7);
    const DibHandle storeD = imaging::DIBFromImage(photo), storeS = imaging::DIBFromImage(other);
    const QImage dStore = imaging::DIBImage(storeD), sStore = imaging::DIBImage(storeS);

    const std::size_t n = std::size_t(dStore.sizeInBytes());
    std::unique_ptr<uchar[]> target(new uchar[n]);
    std::memset(target.get(), 1, n);
    const double memcpyFloor = best(7, [&] { std::memcpy(target.get(), dStore.constBits(), n); });

    const struct {
        const char* name;
        RasterOperation op;
        QPainter::CompositionMode qt;
    } ops[] = {
        {"MERGEPAINT", RasterOperation::MergePaint, QPainter::RasterOp_NotSourceOrDestination},
        {"SRCAND", RasterOperation::SourceAnd, QPainter::RasterOp_SourceAndDestination},
        {"NOTSRCERASE", RasterOperation::NotSourceErase,
         QPainter::RasterOp_NotSourceAndNotDestination},
        {"SRCERASE", RasterOperation::SourceErase, QPainter::RasterOp_SourceAndNotDestination},
        {"SRCINVERT", RasterOperation::SourceInvert, QPainter::RasterOp_SourceXorDestination},
        {"SRCPAINT", RasterOperation::SourcePaint, QPainter::RasterOp_SourceOrDestination},
    };
    const QImage d32 = photo.convertToFormat(QImage::Format_RGB32);
    const QImage s32 = other.convertToFormat(QImage::Format_RGB32);
    for (const auto& o : ops) {
        QImage ours;
        const double library = best(5, [&] {
            ours = QImage();
            ours = imaging::DrawWithRasterOperation(dStore, sStore, 0, 0, o.op);
        });
        // Qt draws onto a copy of D made before the clock starts, for a fair figure.
        QImage theirs;
        double qt = 1e9;
        for (int run = 0; run < 5; ++run) {
            theirs = d32.copy();
            qt = std::min(qt, seconds([&] {
                              QPainter painter(&theirs);
                              painter.setCompositionMode(o.qt);
                              painter.drawImage(0, 0, s32);
                          }));
        }
        const bool same = theirs.convertToFormat(QImage::Format_BGR888) == ours;
        char name[96];
        std::snprintf(name, sizeof name, "%s, library / memcpy", o.name);
        report(name, library, memcpyFloor);
        std::snprintf(name, sizeof name, "%s, Qt RGB32 (%s) / memcpy", o.name,
                      same ? "same colours" : "DIFFERENT colours");
        report(name, qt, memcpyFloor);
    }
    imaging::DIBFree(storeD);
    imaging::DIBFree(storeS);
}

// A slider move of the open colour panel: the sample redrawn from the reduced copy.
void sliderMove(Bench& b) {
    b.openPhoto();
    b.openMenu(b.form->menus.travail);
    b.form->menus.colori->trigger();
    QSlider* slider = b.compose().colourPanel.Slider4;
    // Each move until the sample box is painted again, not only until its picture is made.
    std::vector<double> times;
    for (int i = 0; i < 100; ++i)
        times.push_back(seconds([&] {
            slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            b.compose().colourPanel.Picture3->repaint();
        }));
    std::sort(times.begin(), times.end());
    std::printf("%-50s %9.2f %9.2f\n", "slider move, sample redrawn, ms (median of 100)",
                times[50] * 1e3, 5.0);
    std::printf("%-50s %9.2f %9.2f\n", "slider move, sample redrawn, ms (worst of 100)",
                times.back() * 1e3, 5.0);
}

void colourConfirm(Bench& b) {
    double step = 1e9, floor = 1e9;
    for (int run = 0; run < 5; ++run) {
        b.openPhoto();
        b.openMenu(b.form->menus.travail);
        b.form->menus.colori->trigger();
        b.compose().colourPanel.Slider4->triggerAction(QAbstractSlider::SliderPageStepAdd);
        b.compose().colourPanel.Option[5]->click();
        step = std::min(step, seconds([&] { b.compose().colourPanel.Command2->click(); }));
        if (!b.compose().colourPanel.Frame4->isHidden()) {
            std::fprintf(stderr, "the colouring failed\n");
            std::exit(1);
        }
        b.openPhoto();
        const QImage layer =
            imaging::SolidPicture(bench::kPhotoWidth, bench::kPhotoHeight, qRgb(5, 0, 0));
        DibHandle result = 0;
        const double r =
            b.rasterOperation(layer, imaging::DIBImage(b.document().current()), result);
        const double w = b.writeOverWorkingSize(result);
        imaging::DIBFree(result);
        floor = std::min(floor, r + w + b.fullRefresh());
    }
    report("colouring, Confirmer", step, floor);
    // What the step does beyond the floor, for reference: the full-size picture taken from the
    // working file, and the colour layer the picture is combined with.
    const double read =
        best(5, [&] { imaging::DIBFree(imaging::ReadFileIntoDIB(b.document().workingPath())); });
    const double layer = best(
        5, [&] { imaging::SolidPicture(bench::kPhotoWidth, bench::kPhotoHeight, qRgb(5, 0, 0)); });
    std::printf("%-50s %9.4f\n", "colouring, read of the working file (for reference)", read);
    std::printf("%-50s %9.4f\n", "colouring, the colour layer (for reference)", layer);
}

void mouseAt(shell::MainWindow& form, QEvent::Type type, QPointF at) {
    QWidget* view = form.Image1;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

void mergeDrops(Bench& b) {
    b.openPhoto();
    b.openMenu(b.form->menus.image);
    b.form->menus.fusion->trigger();
    (*b.form).fileDialog.script = [&b](const QString&, const QString&) { return b.secondPath; };
    const double load = seconds([&] { b.compose().mergePanel.Command3->click(); });
    const double confirm = seconds([&] { b.compose().mergePanel.Command5->click(); });
    if (b.compose().mergePanel.session.state != compose::MergeState::Placing) {
        std::fprintf(stderr, "the merge was not confirmed\n");
        std::exit(1);
    }
    // A drop and its floor in turn, so that both meet the same background work of the writes.
    const QImage base = b.compose().mergePanel.Picture4->fullPicture();
    const imaging::DibHandle secondDib = imaging::ReadFileIntoDIB(b.secondPath);
    const QImage second = imaging::DIBImage(secondDib);
    imaging::DIBFree(secondDib);
    double step = 1e9, floor = 1e9;
    for (int run = 0; run < 5; ++run) {
        const QPointF at(run, run);
        mouseAt(*b.form, QEvent::MouseButtonPress, at);
        step = std::min(step, seconds([&] { mouseAt(*b.form, QEvent::MouseButtonRelease, at); }));
        DibHandle result = 0;
        const double r = b.rasterOperation(base, second, result);
        const double w = b.writeOverWorkingSize(result);
        imaging::DIBFree(result);
        floor = std::min(floor, r + w + b.fullRefresh());
    }
    report("merge, each drop (6000 x 4000 over 6000 x 4000)", step, floor);
    std::printf("%-50s %9.4f\n", "merge, loading the second picture (for reference)", load);
    std::printf("%-50s %9.4f\n", "merge, Confirmer (for reference)", confirm);
}

} // namespace

int main(int argc, char** argv) {
    bench::quietOffscreen();
    QApplication application(argc, argv);
    std::printf("%-50s %9s %9s %7s\n", "step on 6000 x 4000", "step s", "floor s", "ratio");
    rasterOperations();
    auto b = std::make_unique<Bench>();
    b->form->show();
    sliderMove(*b);
    colourConfirm(*b);
    mergeDrops(*b);
    return 0;
}
