#include "outside_exchange.h"

#include "document/open_image.h"
#include "document/working_file.h"
#include "imaging/dib.h"
#include "platform/clipboard_image.h"
#include "shell/long_step.h"
#include "shell/main_window.h"
#include "shell/status_line.h"
#include "shell/window_slot.h"

#include <QTimer>

namespace compose {

namespace {

// The moment the exchange began: the watch takes only what was put on the clipboard after it.
platform::ClipboardMark& watchStart(shell::Form1& form) {
    return shell::WindowSlot<platform::ClipboardMark>(form, QStringLiteral("ClipboardWatchStart"));
}

} // namespace

bool BeginOutsideExchange(shell::Form1& form) {
    if (!document::PictureShown(form)) {
        shell::ShowFailure(form);
        return false;
    }
    watchStart(form).set();
    form.Timer2->start();
    form.Timer1->start();
    document::TakeUndoSnapshot(form);
    return true;
}

void ClipboardWatchTick(shell::Form1& form) {
    if (!watchStart(form).changedSince() || !platform::ClipboardHasImage()) return;
    const shell::WaitPointer busy(form);
    const QImage picture = document::ClipboardPictureOnWhite();
    if (picture.isNull()) return;
    if (imaging::WritePictureToFile(picture, form.program.workingPath, imaging::FormatBmp) == 0)
        return;
    form.Timer2->stop();
}

} // namespace compose
