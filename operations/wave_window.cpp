#include "wave_window.h"

#include "form4.h"

#include "compose/outside_exchange.h"
#include "imaging/dib.h"
#include "shell/controls.h"
#include "shell/long_step.h"
#include "shell/main_window.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"
#include "shell/window_slot.h"

#include <QPointer>

#include <cstring>

namespace operations {

namespace {

constexpr int frameWidth = 60;

QPointer<Form4>& waveWindow(shell::Form1& form) {
    return shell::WindowSlot<QPointer<Form4>>(form, QStringLiteral("WaveWindow"));
}

// The working file's picture, in true colour; null when it cannot be read.
QImage workingPicture(const shell::Form1& form) {
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(form.program.workingPath);
    const QImage picture = imaging::DIBImage(dib);
    imaging::DIBFree(dib);
    return picture;
}

// Image3 takes the working file's picture, Picture5 draws it 60 pixels from its top-left corner
// on black, 120 pixels wider and higher, and its drawing is saved over the working file.
bool frameWorkingPicture(shell::Form1& form) {
    form.Picture5->setImage(QImage());
    form.Image3->setImage(workingPicture(form));
    const QImage inside = form.Image3->fullPicture().convertToFormat(QImage::Format_BGR888);
    if (inside.isNull()) return false;
    QImage framed(inside.width() + 2 * frameWidth, inside.height() + 2 * frameWidth,
                  QImage::Format_BGR888);
    if (framed.isNull()) return false;
    framed.fill(form.Picture5->background);
    for (int y = 0; y < inside.height(); ++y)
        std::memcpy(framed.scanLine(y + frameWidth) + 3 * frameWidth, inside.constScanLine(y),
                    3 * std::size_t(inside.width()));
    form.Picture5->setImage(framed);
    const bool saved = form.Picture5->saveAsBmp(form.program.workingPath);
    // The scratch pictures are not needed once the file holds the framed one: a big photo's
    // copies are not kept for the rest of the run.
    form.Image3->setImage(QImage());
    form.Picture5->setImage(QImage());
    return saved;
}

void showWaveWindow(shell::Form1& form) {
    QPointer<Form4>& window = waveWindow(form);
    if (window) {
        window->showNormal();
        window->raise();
        window->activateWindow();
        return;
    }
    auto* opened = new Form4(form.twips(), form.program.workingPath, &form);
    if (!opened->LoadWaveSource()) {
        delete opened;
        shell::ShowFailure(form);
        return;
    }
    window = opened;
    form.companionWindows.removeAll(QPointer<QWidget>());
    form.companionWindows.append(opened);
    opened->show();
}

} // namespace

void DeformAtOriginalSize(shell::Form1& form) {
    if (!compose::BeginOutsideExchange(form)) return;
    const shell::WaitPointer busy(form);
    showWaveWindow(form);
}

void DeformWithFrame(shell::Form1& form) {
    if (!compose::BeginOutsideExchange(form)) return;
    const shell::WaitPointer busy(form);
    if (!frameWorkingPicture(form)) {
        shell::ShowFailure(form);
        return;
    }
    showWaveWindow(form);
}

Form4* WaveWindowOf(shell::Form1& form) {
    return waveWindow(form).data();
}

} // namespace operations
