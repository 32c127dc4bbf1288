#include "shut_down.h"

#include "document/document.h"

#include <QFile>
#include <QWidget>

namespace app {

void ShutDown(QWidget& mainWindow, document::Document& document) {
    for (QWidget* window : mainWindow.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (window->isWindow() && window->isVisible()) window->close();
    document.releaseImages();
    // The window's own temporary files, each deletion on its own; a missing file is no failure.
    // Another window's files, in its own folder, are left alone.
    if (!document.workingPath().isEmpty()) QFile::remove(document.workingPath());
    for (const char* name : {"provis.bmp", "ilerr.out", "prespap.bmp"})
        QFile::remove(document.tempFile(QString::fromLatin1(name)));
}

} // namespace app
