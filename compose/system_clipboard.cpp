#include "system_clipboard.h"

#include "special_clipboard.h"

#include "document/document.h"
#include "document/open_image.h"
#include "imaging/dib.h"
#include "platform/clipboard_image.h"
#include "shell/long_step.h"
#include "shell/status_line.h"

namespace compose {

void ShowSystemClipboardTitle(document::Document& document) {
    document.status().set(systemClipboardTitle, shell::colours::lightGrey);
}

void ShowSystemClip(document::Document& document, const QString& keptLoadPath) {
    if (!platform::ClipboardHasImage()) return document.status().showFailure();
    const shell::WaitPointer busy(document.status().window());
    // Also when the 8-bit display option reduces it, the label names where it came from.
    document.loadTakenPicture(document::ClipboardPictureOnWhite(),
                              {.openedPath = systemClipboardName,
                               .loadPath = keptLoadPath,
                               .colourDepthLabel = QStringLiteral("d'origine")});
}

void StartSystemInsertion(Selection& selection, document::Document& document) {
    if (!document.pictureShown() || !platform::ClipboardHasImage())
        return document.status().showFailure();
    const shell::WaitPointer busy(document.status().window());
    // The picture waits for its insertion point in the special clipboard's file, never in the
    // window's buffers: a command run meanwhile still finds the current picture there. The
    // special clipboard's labels stay those of its own last copy.
    const QImage picture = document::ClipboardPictureOnWhite();
    if (picture.isNull() || imaging::WritePictureToFile(picture, SpecialClipboardPath(document),
                                                        imaging::FormatBmp) == 0)
        return document.status().showFailure();
    AwaitInsertionPoint(selection, document);
}

void EmptySystemClipboard(document::Document& document) {
    platform::ClearClipboard();
    document.status().set(systemClipboardEmptied, shell::colours::darkMagenta);
}

} // namespace compose
