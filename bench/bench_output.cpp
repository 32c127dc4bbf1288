// Saving and printing a 6000 x 4000 photo through the window's menus, each item against what it
// cannot avoid:
//   "Bmp"               <= 1.2 x a `cp` of the working file to a new file (also shown: cp + sync,
//                          since the save hands its file to the disk before the rename);
//   each TIFF item      <= 1.2 x (its reduction + WriteDIBToFile of its code);
//   "Imprimer"          <= 1.5 x drawing the page's visible part on the same printer (begin, the
//                          part's pixels, end), and a job no bigger than that part needs.
// The menu opening that precedes an item (ReloadCurrent of "Sauvegarder") is not part of the
// item. "Imprimer" prints to a PDF file, and also through the CUPS queue named by
// LUMBRADO_BENCH_PRINTER when it is set. Plain timing, best of a few runs; one line per item.
#include "bench_window.h"
#include "photo.h"

#include "document/document.h"
#include "imaging/dib.h"
#include "output/page_part.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/open_dialog.h"
#include "shell/picture_buffer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using bench::seconds;

using imaging::DibHandle;

// The best of `runs` runs of an item and of its floor, run in turn, so that a busy moment of the
// machine weighs on both.
struct Pair {
    double item = 1e9;
    double floor = 1e9;
    double ratio() const { return item / floor; }
};
Pair best(int runs, const std::function<double()>& item, const std::function<double()>& floor) {
    Pair p;
    for (int i = 0; i < runs; ++i) {
        p.item = std::min(p.item, item());
        p.floor = std::min(p.floor, floor());
    }
    return p;
}

void row(const char* name, const Pair& p) {
    std::printf("%-34s %9.3f %9.3f %7.2f\n", name, p.item, p.floor, p.ratio());
    std::fflush(stdout);
}

struct Bench : bench::BenchWindow {
    QString photoPath;
    QString target;

    Bench() : BenchWindow("fin=*\nfin=*\nfin=*\nfin=*\nfin=*\n0=bmp\nfin=*\n") {
        photoPath = folder.filePath("photo.bmp");
        const DibHandle photo = imaging::DIBFromImage(bench::makePhoto());
        imaging::WriteDIBToFile(photo, photoPath, imaging::FormatBmp);
        imaging::DIBFree(photo);
        form->fileDialog.script = [this](const QString&, const QString&) { return photoPath; };
        form->fileDialog.saveScript = [this](const QString&, const QString&) { return target; };
    }

    void openPhoto() { openWithTheDialog(); }
    // The item, from a fresh opening of the photo and the "Sauvegarder" menu, writing a new file.
    double item(QAction* action, const QString& name) {
        openPhoto();
        openMenu(form->menus.Sauvegarde);
        target = folder.filePath(name);
        QFile::remove(target);
        return seconds([action] { action->trigger(); });
    }
};

double cp(const QString& from, const QString& to, bool sync) {
    QFile::remove(to);
    return seconds([&] {
        QProcess::execute(QStringLiteral("cp"), {from, to});
        if (sync) QProcess::execute(QStringLiteral("sync"), {to});
    });
}

// The reduction and the write of its result, on the opened photo.
double reduceAndWrite(Bench& b, int colours, int code) {
    b.openPhoto();
    const QString path = b.folder.filePath(QStringLiteral("floor.tif"));
    QFile::remove(path);
    DibHandle reduced = 0;
    const double t = seconds([&] {
        reduced = imaging::ReduceDIB(b.document().current(), colours, -1);
        imaging::WriteDIBToFile(reduced, path, code);
    });
    imaging::DIBFree(reduced);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    bench::quietOffscreen();
    QApplication application(argc, argv);
    auto b = std::make_unique<Bench>();
    shell::MenuBar& m = b->form->menus;
    const int runs = 5;
    std::printf("%-34s %9s %9s %7s\n", "item on 6000 x 4000", "item s", "floor s", "ratio");

    // "Bmp" against cp, then against cp + sync.
    const QString copy = b->folder.filePath(QStringLiteral("copy.bmp"));
    const auto bmp = [&] { return b->item(m.Bitmap, QStringLiteral("saved.bmp")); };
    row("Bmp against cp",
        best(runs, bmp, [&] { return cp(b->document().workingPath(), copy, false); }));
    row("Bmp against cp + sync",
        best(runs, bmp, [&] { return cp(b->document().workingPath(), copy, true); }));

    const struct {
        const char* name;
        QAction* action;
        int colours;
        int code;
    } tiffItems[] = {{"Defaut (255 colours, LZW)", m.Defaut, 255, 16},
                     {"Noncompres (255 colours, none)", m.Noncompres, 255, 17},
                     {"Paquets (255 colours, PackBits)", m.Paquets, 255, 19},
                     {"Hufman (2 colours, CCITT RLE)", m.Hufman, 2, 18},
                     {"Gtroi (2 colours, Group 3)", m.Gtroi, 2, 20},
                     {"Gkat (2 colours, Group 4)", m.Gkat, 2, 21}};
    for (const auto& t : tiffItems)
        row(t.name, best(
                        runs, [&] { return b->item(t.action, QStringLiteral("saved.tif")); },
                        [&] { return reduceAndWrite(*b, t.colours, t.code); }));

    // "Imprimer", against drawing the same part of the picture on a printer of the same page.
    b->openPhoto();
    QPrinter& printer = b->form->CommonDialog2->printer();
    const QImage picture = b->form->Picture1->image();
    const QString drawn = b->folder.filePath(QStringLiteral("drawn.pdf"));
    output::PagePart part;
    const auto render = [&] {
        QPrinter same;
        same.setOutputFormat(QPrinter::PdfFormat);
        same.setOutputFileName(drawn);
        same.setPageLayout(printer.pageLayout());
        QFile::remove(drawn);
        return seconds([&] {
            QPainter painter(&same);
            part = output::PartOnPage(picture.size(), b->form->twips(),
                                      QSizeF(same.width(), same.height()), same.logicalDpiX(),
                                      same.logicalDpiY());
            painter.setRenderHint(QPainter::LosslessImageRendering);
            painter.drawImage(part.target, picture.copy(part.source));
        });
    };
    const QString printed = b->folder.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    const auto print = [&] {
        QFile::remove(printed);
        return seconds([&] { m.Impression->trigger(); });
    };
    row("Impression (PDF printer)", best(runs, print, render));
    // Its first step, the re-reading of the working file that every menu opening does too.
    const Pair reload = best(
        runs, [&] { return seconds([&] { b->document().reloadCurrent(); }); }, render);
    std::printf("%-34s %9.3f\n", "  of which ReloadCurrent", reload.item);
    const qint64 job = QFileInfo(printed).size();
    const QRect sent = part.source;
    // The same through a CUPS queue, when one is named: Qt hands the scheduler the same PDF.
    const QString queue = qEnvironmentVariable("LUMBRADO_BENCH_PRINTER");
    if (!queue.isEmpty()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
        row("Impression (CUPS queue)",
            best(
                runs, [&] { return seconds([&] { m.Impression->trigger(); }); }, render));
    }
    const qint64 partBytes = qint64(sent.width()) * sent.height() * 3;
    std::printf("job: %lld bytes for a part of %d x %d pixels (%lld bytes of pixels); the whole "
                "picture has %lld bytes of pixels\n",
                job, sent.width(), sent.height(), partBytes,
                qint64(picture.width()) * picture.height() * 3);
    b.reset();
    return 0;
}
