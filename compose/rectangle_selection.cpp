/*
 * Drives the two-click rectangle cut through Selection.state. StartSelection sets FirstCorner,
 * FirstCorner records the top-left pixel and moves to SecondCorner, and SecondCorner measures the
 * size against that pixel, cuts, and returns to Idle only when the cut is committed. The status
 * texts join the shared corner prefix with the selection's signed numbers. The cut reads the
 * working file back from disk rather than the view, expands it to true colour and clips it, so the
 * piece is committed with the "24 bits" label.
 */
#include "rectangle_selection.h"

#include "special_clipboard.h"
#include "view_mouse.h"

#include "document/document.h"
#include "imaging/dib.h"
#include "shell/display.h"
#include "shell/status_line.h"
#include "shell/window_layout.h"

#include <QWidget>

namespace compose {

using shell::SignedNumber;

namespace {

const QString cornerText = QStringLiteral("Coordonnées du coin haut gauche: ");

// Cuts the rectangle out of the working file as it lies on disk, made 24-bit first, and commits
// the piece. The whole picture is released as soon as the piece is cut.
bool cutSelection(document::Document& document, const Selection& selection, qint32 width,
                  qint32 height) {
    const imaging::DibHandle onDisk = imaging::ReadFileIntoDIB(document.workingPath());
    const imaging::DibHandle whole = imaging::ExpandToTrueDIB(onDisk);
    imaging::DIBFree(onDisk);
    const imaging::DibHandle piece =
        imaging::ClipDIB(whole, selection.clipLeft, selection.clipTop, width, height);
    imaging::DIBFree(whole);
    // The label is "24 bits" whatever the working file's depth was, because the piece was cut from
    // the expanded picture.
    return document.commit(piece, {.colourDepthLabel = QStringLiteral("24 bits")});
}

} // namespace

QString FirstCornerText(qint32 clipLeft, qint32 clipTop) {
    return cornerText + SignedNumber(clipLeft) + QStringLiteral(" x") + SignedNumber(clipTop) +
           QStringLiteral("       Cliquez à droite le coin inférieur droit du Clip.");
}

QString SelectionText(qint32 clipLeft, qint32 clipTop, qint32 width, qint32 height) {
    return cornerText + SignedNumber(clipLeft) + QStringLiteral(" x") + SignedNumber(clipTop) +
           QStringLiteral("     Largeur: ") + SignedNumber(width) + QStringLiteral("  Hauteur: ") +
           SignedNumber(height);
}

void StartSelection(Selection& selection, shell::Status& status) {
    status.prompt(firstCornerPrompt, shell::colours::darkBlue);
    selection.state = ClipState::FirstCorner;
    status.window().setCursor(Qt::UpArrowCursor);
}

void FirstCorner(Selection& selection, shell::Status& status, const shell::WindowLayout& layout,
                 QPointF twips) {
    const QPoint corner = ViewPixels(layout, twips);
    selection.clipLeft = corner.x();
    selection.clipTop = corner.y();
    status.prompt(FirstCornerText(selection.clipLeft, selection.clipTop), shell::colours::darkBlue);
    selection.state = ClipState::SecondCorner;
}

void SecondCorner(Selection& selection, document::Document& document, SpecialClipboard& clip,
                  const shell::WindowLayout& layout, QPointF twips) {
    shell::Status& status = document.status();
    // Width counts from the first corner: a click at 1500 twips with 15 twips per pixel is pixel
    // 100, so with clipLeft 40 the width is 60.
    const qint32 width =
        RoundedPixels(float(twips.x()), layout.pictureTwipsPerPixelX(), selection.clipLeft);
    const qint32 height =
        RoundedPixels(float(twips.y()), layout.pictureTwipsPerPixelY(), selection.clipTop);
    // A zero width or height passes. Only a point left of or above the first corner is refused,
    // and the state stays SecondCorner, so the next right-click retries.
    if (width < 0 || height < 0) {
        status.set(refusedSecondPointText, shell::colours::darkRed);
        status.window().unsetCursor();
        return;
    }
    status.showBusy();
    document.takeUndoSnapshot();
    status.prompt(SelectionText(selection.clipLeft, selection.clipTop, width, height),
                  shell::colours::darkCyan);
    // A failed cut returns before the state is reset, which keeps SecondCorner and the
    // upward-arrow pointer.
    if (!cutSelection(document, selection, width, height)) return;
    // The cut stands even when its clip cannot be written; failureText then says the clip is
    // missing, and the earlier clip keeps its labels.
    if (!ClipViewPicture(clip, document)) status.showFailure();
    status.window().unsetCursor();
    selection.state = ClipState::Idle;
}

} // namespace compose
