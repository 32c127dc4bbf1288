/*
 * Starts a main window for the benchmarks the way the program starts it, inside a temporary folder
 * of its own, and offers timed steps on it. The constructor writes the configuration and the temp
 * variable into the folder before the Workbench exists, then runs StartUp with a fixed screen.
 * openMenu and openWithTheDialog drive menus as a click would; writeOverWorkingSize and
 * fullRefresh time work on the working file. PhotoWindow writes two BMP photos into the folder,
 * and openPhoto opens the first through the dialog.
 */
#include "bench_window.h"

#include "app/app_wiring.h"
#include "app/start_up.h"
#include "photo.h"

#include "shell/controls.h"
#include "shell/display.h"
#include "shell/menu_bar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMenu>

#include <cstdio>
#include <cstdlib>

namespace bench {

// An existing QT_QPA_PLATFORM is kept; the handler drops debug, info and warning messages, so only
// critical and fatal text reaches stderr.
void quietOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

double seconds(const std::function<void()>& run) {
    QElapsedTimer clock;
    clock.start();
    run();
    return double(clock.nsecsElapsed()) / 1e9;
}

imaging::DibHandle turnMirrorTurn(imaging::DibHandle dib) {
    const imaging::DibHandle turned = imaging::RotateDIB(dib, 90);
    const imaging::DibHandle mirrored = imaging::MirrorDIB(turned, -1);
    const imaging::DibHandle back = imaging::RotateDIB(mirrored, 270);
    imaging::DIBFree(turned);
    imaging::DIBFree(mirrored);
    return back;
}

BenchWindow::BenchWindow(const QByteArray& configuration) {
    // Both the temp variable and Vistoral.ini point into the temporary folder and are in place
    // before the Workbench is built and StartUp runs.
    qputenv("LUMBRADO_TEMP", folder.filePath("temp").toUtf8());
    QFile config(folder.filePath("Vistoral.ini"));
    config.open(QIODevice::WriteOnly);
    config.write(configuration);
    config.close();
    workbench = std::make_unique<app::Workbench>();
    form = &workbench->window;
    app::StartUpEnvironment environment;
    environment.appDir = folder.path() + "/";
    environment.configHome = folder.filePath("config");
    // At 15 twips per pixel the screen is 28800 x 16200 twips, that is 1920 x 1080 pixels.
    environment.screen.twipsPerPixelX = environment.screen.twipsPerPixelY = 15;
    environment.screen.widthTwips = 1920 * 15;
    environment.screen.heightTwips = 1080 * 15;
    app::StartUp(*workbench, environment);
}

void BenchWindow::openWithTheDialog() {
    // The "Ouvrir" menu is popped up so its opening handler runs before "Autres" is triggered; a
    // hidden Image1 afterwards means no picture is shown.
    form->menus.Ouvrir->popup(QPoint());
    form->menus.Aut->trigger();
    form->menus.Ouvrir->hide();
    if (form->Image1->isHidden()) {
        std::fprintf(stderr, "the photo did not open\n");
        std::exit(1);
    }
}

void BenchWindow::openMenu(QMenu* menu) {
    menu->popup(QPoint());
    menu->hide();
}

double BenchWindow::writeOverWorkingSize(imaging::DibHandle dib) {
    const QString path = folder.filePath("floor.bmp");
    // QFile::copy does not overwrite, so the old file goes first; the copy of the working file
    // gives a target of the same size, and only the write over it is timed.
    QFile::remove(path);
    QFile::copy(document().workingPath(), path);
    const double w = seconds([&] { imaging::WriteDIBToFile(dib, path, imaging::FormatBmp); });
    QFile::remove(path);
    return w;
}

double BenchWindow::fullRefresh() {
    // The display's picture is dropped before the clock starts, so the timed refresh cannot start
    // from it.
    form->display.forgetPicture();
    return seconds([&] { document().refresh(); });
}

// Five empty sections, then the extensions: list 0 opens BMP files directly.
PhotoWindow::PhotoWindow() : BenchWindow("fin=*\nfin=*\nfin=*\nfin=*\nfin=*\n0=bmp\nfin=*\n") {
    photoPath = folder.filePath("photo.bmp");
    secondPath = folder.filePath("second.bmp");
    // The second picture has the same size but seed 7, so its pixels differ from the photo's.
    imaging::WritePictureToFile(makePhoto(), photoPath, imaging::FormatBmp);
    imaging::WritePictureToFile(makePhoto(kPhotoWidth, kPhotoHeight, 7), secondPath,
                                imaging::FormatBmp);
}

void PhotoWindow::openPhoto() {
    form->fileDialog.script = [this](const QString&, const QString&) { return photoPath; };
    openMenu(form->menus.Fichier);
    openWithTheDialog();
}

} // namespace bench
