#include "rectangle_selection.h"

#include "special_clipboard.h"
#include "view_mouse.h"

#include "document/working_file.h"
#include "imaging/dib.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

namespace compose {

using document::AssignDib;
using shell::Form1;
using shell::MainWindowState;
using shell::SignedNumber;

namespace {

const QString cornerText = QStringLiteral("Coordonnées du coin haut gauche: ");

void showPrompt(Form1& form, const QString& text, const QColor& colour) {
    shell::SetStatus(form, text, colour);
    form.Text1->show();
}

// Cuts the rectangle out of the working file as it lies on disk, made 24-bit first, and commits
// the piece. The whole picture is released as soon as the piece is cut.
bool cutSelection(Form1& form, qint32 width, qint32 height) {
    MainWindowState& s = form.state;
    const imaging::DibHandle onDisk = imaging::ReadFileIntoDIB(form.program.workingPath);
    AssignDib(form, s.resultDib, imaging::ExpandToTrueDIB(onDisk));
    imaging::DIBFree(onDisk);
    AssignDib(form, s.auxDib, imaging::ClipDIB(s.resultDib, s.clipLeft, s.clipTop, width, height));
    AssignDib(form, s.resultDib, s.auxDib);
    return document::CommitResult(form, {.colourDepthLabel = QStringLiteral("24 bits")});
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

void StartSelection(Form1& form) {
    showPrompt(form, firstCornerPrompt, shell::colours::darkBlue);
    form.state.clipState = 1;
    form.setCursor(Qt::UpArrowCursor);
}

void FirstCorner(Form1& form, QPointF twips) {
    MainWindowState& s = form.state;
    const QPoint corner = ViewPixels(s, twips);
    s.clipLeft = corner.x();
    s.clipTop = corner.y();
    showPrompt(form, FirstCornerText(s.clipLeft, s.clipTop), shell::colours::darkBlue);
    s.clipState = 2;
}

void SecondCorner(Form1& form, QPointF twips) {
    MainWindowState& s = form.state;
    const qint32 width = RoundedPixels(float(twips.x()), s.twipsPerPixelX, s.clipLeft);
    const qint32 height = RoundedPixels(float(twips.y()), s.twipsPerPixelY, s.clipTop);
    if (width < 0 || height < 0) {
        shell::SetStatus(form, refusedSecondPointText, shell::colours::darkRed);
        form.unsetCursor();
        return;
    }
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    showPrompt(form, SelectionText(s.clipLeft, s.clipTop, width, height), shell::colours::darkCyan);
    if (!cutSelection(form, width, height)) return;
    // The cut stands even when its clip cannot be written; failureText then says the clip is
    // missing, and the earlier clip keeps its labels.
    if (!ClipViewPicture(form)) shell::ShowFailure(form);
    form.unsetCursor();
    s.clipState = 0;
}

} // namespace compose
