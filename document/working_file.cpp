/*
 * Keeps the window's DIB handles and the working file in step. AssignDib and SetCurrent change one
 * field and release the image it named only when DibIsNamed finds no other field naming it;
 * FreeImages and ResetDocument clear a whole document. TakeUndoSnapshot, CommitResult and Undo
 * form a one-level undo in which a picture becomes current only after WriteWorkingFile succeeded.
 * ReloadCurrent reads the working file back into currentDib.
 */
#include "working_file.h"

#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include "platform/twips_placement.h"

#include <QWidget>

namespace document {

using namespace shell;

bool DibIsNamed(const Form1& form, DibHandle dib) {
    const MainWindowState& s = form.state;
    // Handle 0 is never named; five fields are checked.
    return dib != 0 && (form.program.currentDib == dib || s.resultDib == dib || s.auxDib == dib ||
                        s.undoDib == dib || s.fullColourDib == dib);
}

void ReleaseIfUnnamed(Form1& form, DibHandle dib) {
    if (dib != 0 && !DibIsNamed(form, dib)) imaging::DIBFree(dib);
}

void AssignDib(Form1& form, DibHandle& field, DibHandle dib) {
    const DibHandle before = field;
    field = dib;
    // The field already holds the new handle when the check runs. Example: resultDib and
    // currentDib both name X; AssignDib(resultDib, Y) keeps X because currentDib still names it.
    // Assigning the same handle releases nothing.
    if (before != dib) ReleaseIfUnnamed(form, before);
}

bool PictureShown(const Form1& form) {
    return !form.Image1->isHidden();
}

void SetCurrent(Form1& form, DibHandle dib) {
    AssignDib(form, form.program.currentDib, dib);
}

void TakeUndoSnapshot(Form1& form) {
    MainWindowState& s = form.state;
    s.undoColourDepthLabel = s.colourDepthLabel;
    // The undo snapshot shares currentDib's handle; the previous undo image is released only if no
    // other field names it.
    AssignDib(form, s.undoDib, form.program.currentDib);
    s.undoLoadPath = s.loadPath;
    s.undoHalftoneShown = s.halftoneShown;
}

bool WriteWorkingFile(Form1& form, DibHandle dib) {
    form.state.lastWriteResult =
        qint16(imaging::WriteDIBToFile(dib, form.program.workingPath, form.program.workingFormat));
    // 0 from WriteDIBToFile is the failed write; lastWriteResult keeps the value for later reads.
    if (form.state.lastWriteResult == 0) return false;
    AdoptWrittenPicture(form, imaging::DIBImage(dib));
    return true;
}

bool CommitResult(Form1& form, const ResultState& result) {
    MainWindowState& s = form.state;
    // A 0 resultDib and a failed write both end in ShowFailure; the label and halftone flag change
    // only when the result sets them.
    if (s.resultDib != 0 && WriteWorkingFile(form, s.resultDib)) {
        if (result.colourDepthLabel) s.colourDepthLabel = *result.colourDepthLabel;
        if (result.halftoneShown) s.halftoneShown = *result.halftoneShown;
        // After this, resultDib and currentDib name the same image; the former current picture
        // survives while undoDib still names it.
        SetCurrent(form, s.resultDib);
        RefreshDisplay(form);
        return true;
    }
    ShowFailure(form);
    return false;
}

void ReloadCurrent(Form1& form) {
    MainWindowState& s = form.state;
    // mergeState is zeroed even when the reload fails.
    s.mergeState = 0;
    if (PictureShown(form)) {
        SetCurrent(form, imaging::ReadFileIntoDIB(form.program.workingPath));
        if (form.program.currentDib != 0) {
            if (FailureShown(form)) {
                form.Text1->clear();
                form.Text1->hide();
            }
            return;
        }
    }
    ShowFailure(form);
}

void FreeImages(Form1& form) {
    MainWindowState& s = form.state;
    DibHandle& current = form.program.currentDib;
    // The handles are copied and the fields zeroed first, so DibIsNamed no longer counts these
    // three. Example: with current == result == X, X is freed at i = 0 and skipped at i = 1.
    const DibHandle images[] = {current, s.resultDib, s.auxDib};
    current = s.resultDib = s.auxDib = 0;
    for (int i = 0; i < 3; ++i) {
        bool releasedAlready = false;
        for (int j = 0; j < i; ++j)
            releasedAlready = releasedAlready || images[j] == images[i];
        // An image the undo snapshot or the full-colour copy still names stays for them.
        if (images[i] != 0 && !releasedAlready && !DibIsNamed(form, images[i]))
            imaging::DIBFree(images[i]);
    }
}

void ResetDocument(Form1& form) {
    MainWindowState& s = form.state;
    FreeImages(form);
    // The previous document's undo image and full-colour copy go with it.
    AssignDib(form, s.undoDib, 0);
    AssignDib(form, s.fullColourDib, 0);
    s.clipState = 0;
    s.zoomPanelOpen = 0;
    s.mergeState = 0;
    s.displayScale = 1;
    s.halftoneShown = 0;
    s.colourDepthLabel = QStringLiteral("d'origine");
    form.Image1->hide();
    // The picture keeps its left and top and is sized to the window less 50 twips on each side.
    const QRectF place = platform::twipsPlace(*form.Image1);
    form.placeTwips(form.Image1, place.left(), place.top(), form.windowWidthTwips - 50,
                    form.windowHeightTwips - 50);
    form.Text1->clear();
    form.Text1->hide();
}

void Undo(Form1& form) {
    MainWindowState& s = form.state;
    // Nothing happens while a failure text is shown.
    if (FailureShown(form)) return;
    if (s.undoDib != 0) {
        ShowBusy(form);
        // The picture is written first: the state follows only a working file that holds it.
        if (WriteWorkingFile(form, s.undoDib)) {
            // undoDib stays set, so both it and currentDib name the restored image and a second
            // Undo restores it again.
            SetCurrent(form, s.undoDib);
            s.colourDepthLabel = s.undoColourDepthLabel;
            s.loadPath = s.undoLoadPath;
            s.halftoneShown = s.undoHalftoneShown;
            RefreshDisplay(form);
            s.undoLoadPath.clear();
            return;
        }
    }
    // With no undo image this also shows the failure.
    ShowFailure(form);
}

} // namespace document
