// The selection and the two clipboards on a 6000 x 4000 photo, each step from the user's action
// to its end (the view refreshed, and for the cut the clip written as well), against what it
// cannot avoid. Goal: step <= 1.3 x floor.
// - cut of a 4000 x 3000 rectangle, from the second right-click: floor = read of the working
//   file + 24-bit expansion + clip + one BMP write + one full refresh of the piece;
// - "Afficher son contenu" of the system clipboard holding the photo as a PNG: floor = PNG decode
//   + one BMP write + one full refresh. On the offscreen platform the PNG is this process's own
//   clipboard data; under xvfb-run with xclip installed, another process serves it, and the
//   step includes the transfer through the X server, which the floor does not;
// - insertion of a 2000 x 1500 clip at a right-click: floor = the 255-colour reduction + merge
//   + one BMP write + one full refresh.
// Plain timing, best of five runs; one line per step.
#include "bench_window.h"
#include "photo.h"

#include "compose/special_clipboard.h"
#include "imaging/dib.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/open_dialog.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using bench::seconds;

using imaging::DibHandle;

void rightClick(shell::MainWindow& form, QPointF at) {
    QWidget* view = form.Image1;
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
}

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

    void openPhoto() {
        openMenu(form->menus.Fichier);
        openWithTheDialog();
    }
    // A menu item of "Editer" or of one of its submenus, as a user reaches it (the openings are
    // not part of the step).
    void openEditMenus(QMenu* submenu) {
        openMenu(form->menus.Edition);
        if (submenu != nullptr) openMenu(submenu);
    }
};

void report(const char* name, double step, double floor) {
    std::printf("%-46s %9.3f %9.3f %7.2f\n", name, step, floor, step / floor);
    std::fflush(stdout);
}

void cut(Bench& b) {
    double best = 1e9, bestFloor = 1e9, bestClip = 1e9;
    for (int run = 0; run < 5; ++run) {
        b.openPhoto();
        b.openEditMenus(b.form->menus.pps);
        b.form->menus.Clipcpb->trigger();
        rightClick(*b.form, QPointF(1000, 500));
        const double step = seconds([&] { rightClick(*b.form, QPointF(5000, 3500)); });
        if (b.compose().selection.state != compose::ClipState::Idle) {
            std::fprintf(stderr, "the cut failed\n");
            std::exit(1);
        }
        // What the step wrote after the view was refreshed: the clip, 36 MB.
        const DibHandle piece = b.document().current();
        const double clipWrite = seconds([&] {
            imaging::WriteDIBToFile(piece, compose::SpecialClipboardPath(b.document()),
                                    imaging::FormatBmp);
        });
        const double refresh = b.fullRefresh(); // of the piece
        b.openPhoto();
        DibHandle read = 0, expanded = 0, clip = 0;
        const double r =
            seconds([&] { read = imaging::ReadFileIntoDIB(b.document().workingPath()); });
        const double e = seconds([&] { expanded = imaging::ExpandToTrueDIB(read); });
        const double c = seconds([&] { clip = imaging::ClipDIB(expanded, 1000, 500, 4000, 3000); });
        const double w = b.writeOverWorkingSize(clip);
        for (DibHandle dib : {read, expanded, clip})
            imaging::DIBFree(dib);
        best = std::min(best, step);
        bestFloor = std::min(bestFloor, r + e + c + w + refresh);
        bestClip = std::min(bestClip, clipWrite);
    }
    report("cut 4000 x 3000 (second right-click)", best, bestFloor);
    report("  the same without the clip's write", best - bestClip, bestFloor);
}

QByteArray photoAsPng() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bench::makePhoto().save(&buffer, "PNG", 30); // a PNG's usual compression level
    return png;
}

void showSystemClip(Bench& b) {
    const QByteArray png = photoAsPng();
    std::unique_ptr<QProcess> other;
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb") &&
                     !QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty();
    if (x11) {
        const QString file = b.folder.filePath("photo.png");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(png);
        out.close();
        other = std::make_unique<QProcess>();
        other->start(QStringLiteral("xclip"),
                     {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                      QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-i"),
                      QStringLiteral("-quiet"), file});
        other->waitForStarted();
        QElapsedTimer clock;
        clock.start();
        const auto offered = [] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data != nullptr && data->formats().contains(QStringLiteral("image/png"));
        };
        while (clock.elapsed() < 20000 && !offered()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(50);
        }
    } else {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    double best = 1e9, bestFloor = 1e9;
    for (int run = 0; run < 5; ++run) {
        b.openPhoto();
        b.openEditMenus(b.form->menus.ppwin);
        const double step = seconds([&] { b.form->menus.prepawin->trigger(); });
        if (b.document().openedPath() != QStringLiteral("Presse-Papier Windows")) {
            std::fprintf(stderr, "the clipboard's picture was not shown\n");
            std::exit(1);
        }
        QImage decoded;
        const double d = seconds([&] { decoded = QImage::fromData(png); });
        const DibHandle dib = imaging::DIBFromImage(decoded);
        const double w = b.writeOverWorkingSize(dib);
        imaging::DIBFree(dib);
        best = std::min(best, step);
        bestFloor = std::min(bestFloor, d + w + b.fullRefresh());
    }
    report(x11 ? "show the clipboard's PNG (from xclip, X11)"
               : "show the clipboard's PNG (own data)",
           best, bestFloor);
    if (other) other->kill(), other->waitForFinished();
}

void insert(Bench& b) {
    double best = 1e9, bestFloor = 1e9;
    for (int run = 0; run < 5; ++run) {
        b.openPhoto();
        const QImage clipPicture = bench::makePhoto(2000, 1500, 7);
        imaging::WritePictureToFile(clipPicture, compose::SpecialClipboardPath(b.document()),
                                    imaging::FormatBmp);
        b.openEditMenus(b.form->menus.pps);
        b.form->menus.Fusclip->trigger();
        const double step = seconds([&] { rightClick(*b.form, QPointF(3000, 2000)); });
        if (b.compose().selection.state != compose::ClipState::Idle) {
            std::fprintf(stderr, "the insertion failed\n");
            std::exit(1);
        }
        b.openPhoto();
        const DibHandle clip =
            imaging::ReadFileIntoDIB(compose::SpecialClipboardPath(b.document()));
        DibHandle reduced = 0, merged = 0;
        const double r =
            seconds([&] { reduced = imaging::ReduceDIB(b.document().current(), 255, -1); });
        const double m = seconds([&] { merged = imaging::MergeDIB(reduced, clip, 3000, 2000); });
        const double w = b.writeOverWorkingSize(merged);
        for (DibHandle dib : {clip, reduced, merged})
            imaging::DIBFree(dib);
        best = std::min(best, step);
        bestFloor = std::min(bestFloor, r + m + w + b.fullRefresh());
    }
    report("insert a 2000 x 1500 clip (right-click)", best, bestFloor);
}

} // namespace

int main(int argc, char** argv) {
    bench::quietOffscreen();
    QApplication application(argc, argv);
    auto b = std::make_unique<Bench>();
    std::printf("%-46s %9s %9s %7s\n", "step on 6000 x 4000", "step s", "floor s", "ratio");
    cut(*b);
    showSystemClip(*b);
    insert(*b);
    return 0;
}
