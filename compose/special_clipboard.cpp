/*
 * Keeps the program's own clip as a BMP file in the temporary folder, with the labels of the
 * picture it came from held in SpecialClipboard. Copy and cut write the view's picture through
 * ClipViewPicture, which keeps the labels only after the write succeeds, so the file and the
 * labels describe the same picture. Showing the clip reads that file back into the document.
 * Insertion waits in Selection for a right-click, then merges the clip into the current picture.
 */
#include "special_clipboard.h"

#include "rectangle_selection.h"
#include "reduced_copy.h"
#include "view_mouse.h"

#include "document/document.h"
#include "document/operation.h"
#include "imaging/dib.h"
#include "imaging/file_removal.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/status_line.h"

#include <QFile>
#include <QWidget>

namespace compose {

QString SpecialClipboardPath(const document::Document& document) {
    return document.tempFile(QStringLiteral("prespap.bmp"));
}

void KeepClipLabels(SpecialClipboard& clip, const document::Document& document) {
    clip.keptColourDepthLabel = document.colourDepthLabel();
    clip.keptLoadPath = document.loadPath();
}

bool ClipViewPicture(SpecialClipboard& clip, document::Document& document) {
    const QImage& picture = document.display().viewPicture();
    // On a failed write the early return skips KeepClipLabels, so the labels still describe the
    // older clip left on disk.
    if (imaging::WritePictureToFile(picture, SpecialClipboardPath(document), imaging::FormatBmp) ==
        0)
        return false;
    KeepClipLabels(clip, document);
    return true;
}

void ShowSpecialClipboardTitle(document::Document& document) {
    document.status().set(specialClipboardTitle, shell::colours::olive);
}

void ShowSpecialClip(const SpecialClipboard& clip, document::Document& document) {
    if (document.halftoneShown()) return document.status().showFailure();
    const shell::WaitPointer busy(document.status().window());
    // The snapshot comes before the clip is read, so it is taken even when no readable clip turns
    // up.
    document.takeUndoSnapshot();
    const QImage clipPicture = PictureOfFile(SpecialClipboardPath(document));
    if (clipPicture.isNull()) return document.status().showFailure();
    // The opened path stays the document's own, while the load path and colour label come from the
    // clip's kept labels.
    document.loadTakenPicture(clipPicture, {.openedPath = document.openedPath(),
                                            .loadPath = clip.keptLoadPath,
                                            .colourDepthLabel = clip.keptColourDepthLabel});
}

void CopyPicture(SpecialClipboard& clip, document::Document& document) {
    if (document.status().failureShown() || !document.pictureShown()) return;
    const shell::WaitPointer busy(document.status().window());
    if (!ClipViewPicture(clip, document)) document.status().showFailure();
}

void CutPicture(SpecialClipboard& clip, document::Document& document) {
    const shell::WaitPointer busy(document.status().window());
    // The snapshot is taken even when no picture is shown; the view is cleared only after the clip
    // file is written.
    document.takeUndoSnapshot();
    if (document.pictureShown()) {
        if (!ClipViewPicture(clip, document)) return document.status().showFailure();
        document.display().clearView();
    }
}

void AwaitInsertionPoint(Selection& selection, document::Document& document) {
    shell::Status& status = document.status();
    status.prompt(insertionPrompt, shell::colours::darkBlue);
    selection.state = ClipState::InsertionPoint;
    status.window().setCursor(Qt::UpArrowCursor);
}

void StartClipInsertion(Selection& selection, document::Document& document) {
    if (document.halftoneShown()) return document.status().showFailure();
    AwaitInsertionPoint(selection, document);
}

void InsertClip(Selection& selection, document::Document& document,
                const shell::WindowLayout& layout, QPointF twips) {
    shell::Status& status = document.status();
    const QPoint at = ViewPixels(layout, twips);
    // The insertion point is stored before anything can fail, so a retry after a failure
    // overwrites it with the new click.
    selection.clipLeft = at.x();
    selection.clipTop = at.y();
    status.showBusy();
    document.takeUndoSnapshot();
    // The clip is read from its own file: the working file keeps the current picture until the
    // merged one replaces it, so whatever fails, the file, currentDib and the view still agree.
    const imaging::DibHandle clipDib = imaging::ReadFileIntoDIB(SpecialClipboardPath(document));
    // An unreadable clip leaves the state at InsertionPoint and keeps the upward-arrow pointer.
    if (clipDib == 0) return status.showFailure();
    // Reduced to 255 colours as the "256" item reduces (it skips a picture labelled "256" and a
    // halftone result) and with the undo snapshot it takes, of the same picture.
    document::ReduceTo255Colours(document);
    status.window().unsetCursor();
    // document.current() is taken after the reduction, so the clip is merged into the reduced
    // picture.
    const imaging::DibHandle merged =
        imaging::MergeDIB(document.current(), clipDib, selection.clipLeft, selection.clipTop);
    imaging::DIBFree(clipDib);
    // Only a committed merge returns the selection to Idle; a failed merge or write keeps it
    // awaiting the insertion point.
    if (document.commit(merged, {.colourDepthLabel = QStringLiteral("24 bits")}))
        selection.state = ClipState::Idle;
}

void EmptySpecialClipboard(const document::Document& document) {
    imaging::RemoveFileLater(SpecialClipboardPath(document));
}

} // namespace compose
