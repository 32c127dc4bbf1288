#include "colour_reduction.h"

#include "slider_panel.h"

#include "document/working_file.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include <QAction>

namespace operations {

using document::AssignDib;
using document::CommitResult;
using imaging::DibHandle;
using shell::FailureOrHalftone;
using shell::Form1;

namespace {

void reduceTo(Form1& form, qint32 count) {
    form.program.reduceColourCount = count;
    StartColourReduction(form);
}

void tick(QAction* checked, QAction* unchecked) {
    unchecked->setChecked(false);
    checked->setChecked(true);
}

} // namespace

void ReduceToTwo(Form1& form) {
    if (!FailureOrHalftone(form)) reduceTo(form, 2);
}

void ReduceToSixteen(Form1& form) {
    if (!FailureOrHalftone(form)) reduceTo(form, 16);
}

void OpenColourCountPanel(Form1& form) {
    if (FailureOrHalftone(form)) return shell::ShowFailure(form);
    OpenSliderPanel(form, form.Frame2);
}

void ApplyColourCount(Form1& form, int count) {
    StartFromPanelSnapshot(form);
    form.program.reduceColourCount = count;
    ApplyColourReduction(form);
}

void EightBitOption(Form1& form) {
    shell::MainWindowState& s = form.state;
    const DibHandle current = form.program.currentDib;
    if (current != 0) {
        shell::ShowBusy(form);
        form.program.reduceColourCount = 256;
        form.program.reduceFlag = -1;
        AssignDib(form, s.fullColourDib, current);
        AssignDib(form, s.resultDib, imaging::ReduceDIB(current, 256, -1));
        CommitResult(form, {.colourDepthLabel = QStringLiteral("256")});
    }
    tick(form.menus.huitbit, form.menus.Gardervco);
}

void OpenedColoursOption(Form1& form) {
    shell::MainWindowState& s = form.state;
    if (s.fullColourDib != 0) {
        shell::ShowBusy(form);
        AssignDib(form, s.resultDib, imaging::CopyDIB(s.fullColourDib));
        CommitResult(form, {.colourDepthLabel = QStringLiteral("d'origine")});
    }
    tick(form.menus.Gardervco, form.menus.huitbit);
}

} // namespace operations
