#include "outside_exchange.h"

#include "document/working_file.h"
#include "shell/main_window.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace compose {

bool BeginOutsideExchange(shell::Form1& form) {
    if (!document::PictureShown(form)) {
        shell::ShowFailure(form);
        return false;
    }
    QGuiApplication::clipboard()->clear();
    form.Timer2->start();
    form.Timer1->start();
    document::TakeUndoSnapshot(form);
    return true;
}

void ClipboardWatchTick(shell::Form1& form) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasImage()) return;
    const QImage picture = QGuiApplication::clipboard()->image();
    if (picture.isNull()) return;
    form.Picture1->setImage(picture);
    if (!form.Picture1->saveAsBmp(form.program.workingPath)) return;
    form.Timer2->stop();
}

} // namespace compose
