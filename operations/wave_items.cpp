#include "wave_items.h"

#include "wave_window.h"

#include "compose/outside_exchange.h"
#include "document/document.h"
#include "imaging/dib.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/status_line.h"

#include <cstring>

namespace operations {

namespace {

constexpr int frameWidth = 60;

// The working file's picture, in true colour; null when it cannot be read.
QImage workingPicture(const document::Document& document) {
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(document.workingPath());
    const QImage picture = imaging::DIBImage(dib);
    imaging::DIBFree(dib);
    return picture;
}

// The working file's picture drawn 60 pixels from the top-left corner of a black picture 120
// pixels wider and higher, saved over the working file. The pictures are the step's own: a big
// photo's copies are not kept for the rest of the run.
bool frameWorkingPicture(document::Document& document) {
    const QImage inside = workingPicture(document).convertToFormat(QImage::Format_BGR888);
    if (inside.isNull()) return false;
    QImage framed(inside.width() + 2 * frameWidth, inside.height() + 2 * frameWidth,
                  QImage::Format_BGR888);
    if (framed.isNull()) return false;
    framed.fill(Qt::black);
    for (int y = 0; y < inside.height(); ++y)
        std::memcpy(framed.scanLine(y + frameWidth) + 3 * frameWidth, inside.constScanLine(y),
                    3 * std::size_t(inside.width()));
    return imaging::WritePictureToFile(framed, document.workingPath(), imaging::FormatBmp) != 0;
}

void showWaveWindow(WaveWindowHost& host) {
    if (host.window) {
        host.window->showNormal();
        host.window->raise();
        host.window->activateWindow();
        return;
    }
    auto* opened = new WaveWindow(host.document.display().layout().twips(),
                                  host.document.workingPath(), &host.mainWindow);
    if (!opened->LoadWaveSource()) {
        delete opened;
        host.document.status().showFailure();
        return;
    }
    host.window = opened;
    opened->show();
}

} // namespace

void DeformAtOriginalSize(WaveWindowHost& host) {
    if (!host.exchange.begin()) return;
    const shell::WaitPointer busy(host.mainWindow);
    showWaveWindow(host);
}

void DeformWithFrame(WaveWindowHost& host) {
    if (!host.exchange.begin()) return;
    const shell::WaitPointer busy(host.mainWindow);
    if (!frameWorkingPicture(host.document)) {
        host.document.status().showFailure();
        return;
    }
    showWaveWindow(host);
}

} // namespace operations
