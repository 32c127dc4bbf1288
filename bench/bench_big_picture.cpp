// A 12000 x 9000 picture (108 MP, a 324 MB BMP: 4.5 x the 6000 x 4000 photo) in the window:
// its opening through the dialog, each quick operation from its menu item to the refreshed view
// against the same step on the photo (goal: at most 4.5 x), and the window's resident size after
// those steps (goal: at most 3 pictures + 60 MB). The photo goes first and its pixel blocks are
// given back before the big picture opens, so that both start cold and the resident size is the
// window's with the big picture alone. Plain timing: best and median of three steps of each
// operation, run back to back.
#include "bench_window.h"
#include "peak_memory.h"
#include "photo.h"

#include "imaging/dib.h"
#include "imaging/picture_memory.h"
#include "shell/main_window.h"
#include "shell/menu_bar.h"
#include "shell/open_dialog.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::seconds;

constexpr int kBigWidth = 12000, kBigHeight = 9000;

struct Operation {
    const char* name;
    QMenu* menu;
    QAction* item;
};

struct Timing {
    double best, median;
};

Timing timeSteps(bench::BenchWindow& b, const Operation& o) {
    std::vector<double> steps;
    for (int run = 0; run < 3; ++run) {
        b.openMenu(o.menu);
        steps.push_back(seconds([&] { o.item->trigger(); }));
    }
    std::sort(steps.begin(), steps.end());
    return {steps.front(), steps[1]};
}

QString writePicture(bench::BenchWindow& b, const char* name, int width, int height) {
    const QString path = b.folder.filePath(QString::fromLatin1(name));
    imaging::WritePictureToFile(bench::makePhoto(width, height), path, imaging::FormatBmp);
    imaging::FlushPendingWrites();
    return path;
}

double megabytes(std::int64_t bytes) {
    return double(bytes) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    bench::quietOffscreen();
    QApplication application(argc, argv);
    // Five empty sections, then the extensions: list 0 opens BMP files directly.
    bench::BenchWindow b("fin=*\nfin=*\nfin=*\nfin=*\nfin=*\n0=bmp\nfin=*\n");
    b.form->show();
    shell::MenuBar& m = b.form->menus;
    const std::vector<Operation> operations = {
        {"RotateDIB 90 (Cadix)", m.image, m.Cadix},
        {"MirrorDIB (Vertical)", m.image, m.Vertical},
        {"turn, mirror, turn (Horizon)", m.image, m.Horizon},
        {"SmoothDIB (Adoucir)", m.image, m.Adoucir},
        {"DSTINVERT (negatif)", m.travail, m.negatif},
    };
    const QString big = writePicture(b, "big.bmp", kBigWidth, kBigHeight);
    const QString photo = writePicture(b, "photo.bmp", bench::kPhotoWidth, bench::kPhotoHeight);

    // Each picture from a cold start: no pixel block of the other one kept for it to reuse.
    b.form->fileDialog.script = [&photo](const QString&, const QString&) { return photo; };
    const double openPhoto = seconds([&] { b.openWithTheDialog(); });
    std::vector<Timing> onPhoto;
    for (const Operation& o : operations)
        onPhoto.push_back(timeSteps(b, o));
    b.document().reset();
    imaging::FlushPendingWrites();
    imaging::releasePooledPixels();
    const std::int64_t before = bench::residentBytes();

    b.form->fileDialog.script = [&big](const QString&, const QString&) { return big; };
    const double openBig = seconds([&] { b.openWithTheDialog(); });
    std::vector<Timing> onBig;
    for (const Operation& o : operations)
        onBig.push_back(timeSteps(b, o));
    const std::int64_t residentBig = bench::residentBytes();

    std::printf("%-30s %9s %9s %9s %9s %7s %7s\n", "step, 108 MP against 24 MP", "big best",
                "big med", "24MP best", "24MP med", "best", "median");
    std::printf("%-30s %9.3f %9s %9.3f %9s %7.2f\n", "opening through the dialog", openBig, "",
                openPhoto, "", openBig / openPhoto);
    for (std::size_t i = 0; i < operations.size(); ++i)
        std::printf("%-30s %9.3f %9.3f %9.3f %9.3f %7.2f %7.2f\n", operations[i].name,
                    onBig[i].best, onBig[i].median, onPhoto[i].best, onPhoto[i].median,
                    onBig[i].best / onPhoto[i].best, onBig[i].median / onPhoto[i].median);
    const double picture = double(kBigWidth) * kBigHeight * 3 / 1e6;
    std::printf("resident with the 108 MP picture after %zu steps: %.0f MB (%.0f MB before it "
                "opened); goal %.0f MB\n",
                3 * operations.size(), megabytes(residentBig), megabytes(before), 3 * picture + 60);
    return 0;
}
