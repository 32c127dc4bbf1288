#include "colour_reduction.h"

#include "document/working_file.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include <QAction>

namespace operations {

using document::AssignDib;
using imaging::DibHandle;
using shell::Form1;

namespace {

bool blocked(const Form1& form) {
    return shell::FailureShown(form) || form.state.halftoneShown == 1;
}

void reduceTo(Form1& form, qint32 count) {
    form.program.reduceColourCount = count;
    StartColourReduction(form);
}

void tick(QAction* checked, QAction* unchecked) {
    unchecked->setChecked(false);
    checked->setChecked(true);
}

} // namespace

void ApplyColourReduction(Form1& form) {
    form.state.colourDepthLabel = shell::SignedNumber(form.program.reduceColourCount);
    form.program.reduceFlag = -1;
    AssignDib(form, form.state.resultDib,
              imaging::ReduceDIB(form.program.currentDib, form.program.reduceColourCount,
                                 form.program.reduceFlag));
    document::CommitResult(form);
}

void StartColourReduction(Form1& form) {
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    ApplyColourReduction(form);
}

void ReduceToTwo(Form1& form) {
    if (!blocked(form)) reduceTo(form, 2);
}

void ReduceToSixteen(Form1& form) {
    if (!blocked(form)) reduceTo(form, 16);
}

void ReduceTo256(Form1& form) {
    if (form.state.colourDepthLabel != QLatin1String("256") && !blocked(form)) reduceTo(form, 255);
}

void OpenColourCountPanel(Form1& form) {
    if (blocked(form)) return shell::ShowFailure(form);
    form.Frame2->show();
    document::TakeUndoSnapshot(form);
}

void ApplyColourCount(Form1& form, int count) {
    shell::ShowBusy(form);
    AssignDib(form, form.program.currentDib, form.state.undoDib);
    form.program.reduceColourCount = count;
    ApplyColourReduction(form);
}

void EightBitOption(Form1& form) {
    shell::MainWindowState& s = form.state;
    const DibHandle current = form.program.currentDib;
    if (current != 0) {
        shell::ShowBusy(form);
        form.program.reduceColourCount = 256;
        s.colourDepthLabel = QStringLiteral("256");
        form.program.reduceFlag = -1;
        AssignDib(form, s.fullColourDib, current);
        AssignDib(form, s.resultDib, imaging::ReduceDIB(current, 256, -1));
        document::CommitResult(form);
    }
    tick(form.menus.huitbit, form.menus.Gardervco);
}

void OpenedColoursOption(Form1& form) {
    shell::MainWindowState& s = form.state;
    if (s.fullColourDib != 0) {
        shell::ShowBusy(form);
        s.colourDepthLabel = QStringLiteral("d'origine");
        AssignDib(form, s.resultDib, imaging::CopyDIB(s.fullColourDib));
        document::CommitResult(form);
    }
    tick(form.menus.Gardervco, form.menus.huitbit);
}

} // namespace operations
