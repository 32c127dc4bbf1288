#include "shut_down.h"

#include "document/working_file.h"
#include "shell/main_window.h"

#include <QFile>

namespace app {

void ShutDown(shell::Form1& form) {
    for (const QPointer<QWidget>& window : form.companionWindows)
        if (window) window->close();
    // The three current images, then those only the undo snapshot or the copy still name.
    document::FreeImages(form);
    document::AssignDib(form, form.state.undoDib, 0);
    document::AssignDib(form, form.state.fullColourDib, 0);
    // The window's own temporary files, each deletion on its own; a missing file is no failure.
    // Another window's files, in its own folder, are left alone.
    if (!form.program.workingPath.isEmpty()) QFile::remove(form.program.workingPath);
    for (const char* name : {"provis.bmp", "ilerr.out", "prespap.bmp"})
        QFile::remove(form.program.tempFile(QString::fromLatin1(name)));
}

} // namespace app
