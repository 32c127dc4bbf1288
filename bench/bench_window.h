#pragma once

// A main window started as the program starts it (wired, configuration read, 1920 x 1080 screen
// at 15 twips per pixel), in a temporary folder of its own, for the window-level benchmarks.

#include "app/app_wiring.h"
#include "compose/compose_wiring.h"
#include "document/document_wiring.h"
#include "imaging/dib.h"
#include "operations/operations_wiring.h"
#include "shell/main_window.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QMenu;

namespace bench {

// Before the QApplication of a window benchmark: Qt's offscreen platform unless another is set,
// and only Qt's errors printed, so the figures are not lost among its warnings.
void quietOffscreen();

// The wall-clock seconds that run takes.
double seconds(const std::function<void()>& run);

// The routines "Horizon" runs, as the floors count them: a quarter turn, the mirror, three
// quarters back.
imaging::DibHandle turnMirrorTurn(imaging::DibHandle dib);

struct BenchWindow {
    QTemporaryDir folder;
    std::unique_ptr<app::Workbench> workbench;
    shell::MainWindow* form = nullptr;

    document::Document& document() { return workbench->document(); }
    compose::ComposePart& compose() { return workbench->compose; }
    operations::OperationsPart& operations() { return workbench->operations; }

    // configuration: the Vistoral.ini the window reads at start-up.
    explicit BenchWindow(const QByteArray& configuration);

    // "Ouvrir" then "Autres", the open dialog answered by its script; ends the benchmark when
    // no picture is shown afterwards.
    void openWithTheDialog();
    // Opens and closes a menu, so that its opening handler runs as the user's click runs it.
    static void openMenu(QMenu* menu);
    // The seconds of writing dib as a BMP over a file as big as the working file, as a step
    // replaces the working file (freeing the old file's blocks is part of it).
    double writeOverWorkingSize(imaging::DibHandle dib);
    // The seconds of a full refresh of the working file as it is now: read and scaled again.
    double fullRefresh();
};

// A window whose configuration opens BMP files directly (list 0), with the benchmark photo and a
// second picture of its size (another seed) written as BMP files in its folder.
struct PhotoWindow : BenchWindow {
    QString photoPath, secondPath;

    PhotoWindow();
    // "Fichier", then the photo opened through "Ouvrir", "Autres" and the dialog.
    void openPhoto();
};

} // namespace bench
