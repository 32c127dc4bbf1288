#include "file_drop.h"

#include "main_window.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace shell {

namespace {

// A file is taken as a copy: a source offering only to move it would delete it after the drop.
bool takeAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction) || DroppedFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo file(url.toLocalFile());
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    takeAsCopy(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    takeAsCopy(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!takeAsCopy(event)) return;
    // The drop ends first, so the program the file came from is not held while it opens.
    QMetaObject::invokeMethod(
        this, [this, path = DroppedFile(event->mimeData())] { emit fileDropped(path); },
        Qt::QueuedConnection);
}

} // namespace shell
