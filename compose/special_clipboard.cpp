#include "special_clipboard.h"

#include "reduced_copy.h"
#include "view_mouse.h"

#include "document/open_image.h"
#include "document/reduce_colours.h"
#include "document/working_file.h"
#include "imaging/dib.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include <QFile>

namespace compose {

using document::AssignDib;
using shell::Form1;
using shell::MainWindowState;

QString SpecialClipboardPath(const Form1& form) {
    return form.program.tempFile(QStringLiteral("prespap.bmp"));
}

void KeepClipLabels(Form1& form) {
    form.state.keptColourDepthLabel = form.state.colourDepthLabel;
    form.state.keptLoadPath = form.state.loadPath;
}

bool ClipViewPicture(Form1& form) {
    const QImage& picture = form.Image1->fullPicture();
    if (imaging::WritePictureToFile(picture, SpecialClipboardPath(form), imaging::FormatBmp) == 0)
        return false;
    KeepClipLabels(form);
    return true;
}

void ShowSpecialClipboardTitle(Form1& form) {
    shell::SetStatus(form, specialClipboardTitle, shell::colours::olive);
}

void ShowSpecialClip(Form1& form) {
    MainWindowState& s = form.state;
    if (s.halftoneShown == 1) return shell::ShowFailure(form);
    const shell::WaitPointer busy(form);
    document::TakeUndoSnapshot(form);
    const QImage clipPicture = PictureOfFile(SpecialClipboardPath(form));
    if (clipPicture.isNull()) return shell::ShowFailure(form);
    document::LoadTakenPicture(form, clipPicture,
                               {.openedPath = s.openedPath,
                                .loadPath = s.keptLoadPath,
                                .colourDepthLabel = s.keptColourDepthLabel});
}

void CopyPicture(Form1& form) {
    if (shell::FailureShown(form) || !document::PictureShown(form)) return;
    const shell::WaitPointer busy(form);
    if (!ClipViewPicture(form)) shell::ShowFailure(form);
}

void CutPicture(Form1& form) {
    const shell::WaitPointer busy(form);
    document::TakeUndoSnapshot(form);
    if (document::PictureShown(form)) {
        if (!ClipViewPicture(form)) return shell::ShowFailure(form);
        form.Image1->setImage(QImage());
    }
    form.Image1->hide();
}

void AwaitInsertionPoint(Form1& form) {
    shell::SetStatus(form, insertionPrompt, shell::colours::darkBlue);
    form.Text1->show();
    form.state.clipState = 3;
    form.setCursor(Qt::UpArrowCursor);
}

void StartClipInsertion(Form1& form) {
    if (form.state.halftoneShown == 1) return shell::ShowFailure(form);
    AwaitInsertionPoint(form);
}

void InsertClip(Form1& form, QPointF twips) {
    MainWindowState& s = form.state;
    const QPoint at = ViewPixels(s, twips);
    s.clipLeft = at.x();
    s.clipTop = at.y();
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    // The clip is read from its own file: the working file keeps the current picture until the
    // merged one replaces it, so whatever fails, the file, currentDib and the view still agree.
    AssignDib(form, s.auxDib, imaging::ReadFileIntoDIB(SpecialClipboardPath(form)));
    if (s.auxDib == 0) return shell::ShowFailure(form);
    // Reduced to 255 colours as the "256" item reduces (it skips a picture labelled "256" and a
    // halftone result) and with the undo snapshot it takes, of the same picture.
    document::ReduceTo256(form);
    form.unsetCursor();
    AssignDib(form, s.resultDib,
              imaging::MergeDIB(form.program.currentDib, s.auxDib, s.clipLeft, s.clipTop));
    if (document::CommitResult(form, {.colourDepthLabel = QStringLiteral("24 bits")}))
        s.clipState = 0;
}

void EmptySpecialClipboard(Form1& form) {
    QFile::remove(SpecialClipboardPath(form));
}

} // namespace compose
