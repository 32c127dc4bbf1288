#include "system_clipboard.h"

#include "special_clipboard.h"

#include "document/open_image.h"
#include "document/working_file.h"
#include "imaging/dib.h"
#include "platform/clipboard_image.h"
#include "shell/long_step.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

namespace compose {

using shell::Form1;

void ShowSystemClipboardTitle(Form1& form) {
    shell::SetStatus(form, systemClipboardTitle, shell::colours::lightGrey);
}

void ShowSystemClip(Form1& form) {
    if (!platform::ClipboardHasImage()) return shell::ShowFailure(form);
    const shell::WaitPointer busy(form);
    // Also when the 8-bit display option reduces it, the label names where it came from.
    document::LoadTakenPicture(form, document::ClipboardPictureOnWhite(),
                               {.openedPath = systemClipboardName,
                                .loadPath = form.state.keptLoadPath,
                                .colourDepthLabel = QStringLiteral("d'origine")});
}

void StartSystemInsertion(Form1& form) {
    if (!document::PictureShown(form) || !platform::ClipboardHasImage())
        return shell::ShowFailure(form);
    const shell::WaitPointer busy(form);
    // The picture waits for its insertion point in the special clipboard's file, never in the
    // window's buffers: a command run meanwhile still finds the current picture there. The
    // special clipboard's labels stay those of its own last copy.
    const QImage picture = document::ClipboardPictureOnWhite();
    if (picture.isNull() ||
        imaging::WritePictureToFile(picture, SpecialClipboardPath(form), imaging::FormatBmp) == 0)
        return shell::ShowFailure(form);
    AwaitInsertionPoint(form);
}

void EmptySystemClipboard(Form1& form) {
    platform::ClearClipboard();
    shell::SetStatus(form, systemClipboardEmptied, shell::colours::darkMagenta);
}

} // namespace compose
