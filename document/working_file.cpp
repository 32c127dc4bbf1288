#include "working_file.h"

#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/status_line.h"
#include "shell/twips_layout.h"

#include <QWidget>

namespace document {

using namespace shell;

bool DibIsNamed(const Form1& form, DibHandle dib) {
    const MainWindowState& s = form.state;
    return dib != 0 && (form.program.currentDib == dib || s.resultDib == dib || s.auxDib == dib ||
                        s.undoDib == dib || s.fullColourDib == dib);
}

void ReleaseIfUnnamed(Form1& form, DibHandle dib) {
    if (dib != 0 && !DibIsNamed(form, dib)) imaging::DIBFree(dib);
}

void AssignDib(Form1& form, DibHandle& field, DibHandle dib) {
    const DibHandle before = field;
    field = dib;
    if (before != dib) ReleaseIfUnnamed(form, before);
}

void TakeUndoSnapshot(Form1& form) {
    MainWindowState& s = form.state;
    s.undoColourDepthLabel = s.colourDepthLabel;
    AssignDib(form, s.undoDib, form.program.currentDib);
    s.undoLoadPath = s.loadPath;
    s.undoHalftoneShown = s.halftoneShown;
}

void CommitResult(Form1& form) {
    MainWindowState& s = form.state;
    if (s.resultDib != 0) {
        s.lastWriteResult = qint16(imaging::WriteDIBToFile(s.resultDib, form.program.workingPath,
                                                           form.program.workingFormat));
        if (s.lastWriteResult != 0) {
            AssignDib(form, form.program.currentDib, s.resultDib);
            RefreshDisplay(form);
            return;
        }
    }
    ShowFailure(form);
}

void ReloadCurrent(Form1& form) {
    MainWindowState& s = form.state;
    s.mergeState = 0;
    if (!form.Image1->isHidden()) {
        AssignDib(form, form.program.currentDib,
                  imaging::ReadFileIntoDIB(form.program.workingPath));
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
    const QRectF place = twipsGeometry(form.Image1);
    form.placeTwips(form.Image1, place.left(), place.top(), form.windowWidthTwips - 50,
                    form.windowHeightTwips - 50);
    form.Text1->clear();
    form.Text1->hide();
}

void Undo(Form1& form) {
    MainWindowState& s = form.state;
    if (FailureShown(form)) return;
    if (s.undoDib != 0) {
        ShowBusy(form);
        AssignDib(form, form.program.currentDib, s.undoDib);
        s.colourDepthLabel = s.undoColourDepthLabel;
        s.loadPath = s.undoLoadPath;
        s.halftoneShown = s.undoHalftoneShown;
        s.lastWriteResult = qint16(imaging::WriteDIBToFile(
            form.program.currentDib, form.program.workingPath, form.program.workingFormat));
        if (s.lastWriteResult != 0) {
            RefreshDisplay(form);
            s.undoLoadPath.clear();
            return;
        }
    }
    ShowFailure(form);
}

} // namespace document
