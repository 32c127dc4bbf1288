#include "shut_down.h"

#include "document/working_file.h"
#include "shell/main_window.h"

#include "platform/temp_folder.h"

#include <QFile>

namespace app {

void ShutDown(shell::Form1& form) {
    if (form.property("shutDown").toBool()) return;
    form.setProperty("shutDown", true);

    // 1.
    for (const QPointer<QWidget>& window : form.companionWindows)
        if (window) window->close();
    // 2. The three current images, then those only the undo snapshot or the copy still name.
    document::FreeImages(form);
    document::AssignDib(form, form.state.undoDib, 0);
    document::AssignDib(form, form.state.fullColourDib, 0);
    // 3 to 6, each on its own.
    if (!form.program.workingPath.isEmpty()) QFile::remove(form.program.workingPath);
    QFile::remove(platform::tempFile(QStringLiteral("provis.bmp")));
    QFile::remove(platform::tempFile(QStringLiteral("ilerr.out")));
    QFile::remove(platform::tempFile(QStringLiteral("prespap.bmp")));
}

} // namespace app
