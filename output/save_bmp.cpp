/*
 * Saves the picture as a BMP by choosing a name that ends in ".bmp" and copying the working file
 * to it, then announcing the save.
 */
#include "save_bmp.h"

#include "save_name.h"

#include "document/document.h"
#include "imaging/file_copy.h"
#include "shell/status_line.h"

namespace output {

void SaveBitmap(document::Document& document, shell::OpenDialog& dialog) {
    const QString name = ChooseSaveName(document, dialog, BitmapFormat());
    if (name.isEmpty()) return;
    // A result of 0 counts as a failed copy: only the failure message shows, and nothing says
    // saved.
    if (imaging::CopyFileReplacing(document.workingPath(), name) == 0)
        return document.status().showFailure();
    ShowSaved(document, name);
}

} // namespace output
