#include "shut_down.h"

#include "document/working_file.h"
#include "shell/main_window.h"

#include "platform/temp_folder.h"

#include <QFile>

namespace app {

void ShutDown(shell::Form1& form) {
    for (const QPointer<QWidget>& window : form.companionWindows)
        if (window) window->close();
    // The three current images, then those only the undo snapshot or the copy still name.
    document::FreeImages(form);
    document::AssignDib(form, form.state.undoDib, 0);
    document::AssignDib(form, form.state.fullColourDib, 0);
    // The window's temporary files, each deletion on its own; a missing file is no failure.
    if (!form.program.workingPath.isEmpty()) QFile::remove(form.program.workingPath);
    QFile::remove(platform::tempFile(QStringLiteral("provis.bmp")));
    QFile::remove(platform::tempFile(QStringLiteral("ilerr.out")));
    QFile::remove(platform::tempFile(QStringLiteral("prespap.bmp")));
}

} // namespace app
