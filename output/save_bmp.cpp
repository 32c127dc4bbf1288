#include "save_bmp.h"

#include "save_name.h"

#include "imaging/file_copy.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

namespace output {

void SaveBitmap(shell::Form1& form) {
    const QString name = ChooseSaveName(form, BitmapFormat());
    if (name.isEmpty()) return;
    if (imaging::CopyFileReplacing(form.program.workingPath, name) == 0)
        return shell::ShowFailure(form);
    ShowSaved(form, name);
}

} // namespace output
