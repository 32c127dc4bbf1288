/*
 * Watches the system clipboard during an outside exchange and writes an arriving picture into the
 * working file. begin starts the watch and the display refresher. stop, or a successful take, ends
 * the watch.
 */
#include "outside_exchange.h"

#include "document/document.h"
#include "document/open_image.h"
#include "imaging/dib.h"
#include "shell/controls.h"
#include "shell/long_step.h"
#include "shell/status_line.h"

namespace compose {

OutsideExchange::OutsideExchange(document::Document& doc, QObject* parent)
    : QObject(parent), document(doc) {
    connect(&watch, &platform::ClipboardWatch::pictureArrived, this, &OutsideExchange::take);
}

bool OutsideExchange::begin() {
    if (!document.pictureShown()) {
        document.status().showFailure();
        return false;
    }
    watch.start();
    document.refresher().start();
    document.takeUndoSnapshot();
    return true;
}

void OutsideExchange::stop() {
    watch.stop();
}

void OutsideExchange::take() {
    const shell::WaitPointer busy(document.status().window());
    const QImage picture = document::WatchedPictureOnWhite(watch);
    // A null picture or a failed write returns with the watch still running, so the next
    // pictureArrived tries again without any message.
    if (picture.isNull()) return;
    if (imaging::WritePictureToFile(picture, document.workingPath(), imaging::FormatBmp) == 0)
        return;
    // The watch stops only once the picture is in the working file, so a failed attempt never ends
    // the exchange.
    watch.stop();
    if (watch.waitsForFocus()) {
        // Shown now rather than at the next refresh, which would take the reason away.
        document.refresh();
        document.status().line().setFailureReason(shell::waitedForFocusText);
    }
}

} // namespace compose
