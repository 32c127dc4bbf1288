#include "rotation.h"

#include "document/working_file.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

namespace operations {

using document::AssignDib;
using shell::Form1;

void ApplyRotation(Form1& form) {
    document::TakeUndoSnapshot(form);
    shell::ShowBusy(form);
    AssignDib(form, form.state.resultDib,
              imaging::RotateDIB(form.program.currentDib, form.program.rotationAngle));
    document::CommitResult(form);
}

void RotateItem(Form1& form, int clockwiseDegrees) {
    form.program.rotationAngle = qint16(clockwiseDegrees);
    ApplyRotation(form);
}

void ApplyMirror(Form1& form) {
    AssignDib(form, form.state.resultDib,
              imaging::MirrorDIB(form.program.currentDib, form.state.mirrorDirection));
    document::CommitResult(form);
}

void VerticalMirror(Form1& form) {
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    form.state.mirrorDirection = -1;
    ApplyMirror(form);
}

void HorizontalMirror(Form1& form) {
    shell::MainWindowState& s = form.state;
    shell::ShowBusy(form);
    document::TakeUndoSnapshot(form);
    form.program.rotationAngle = 90;
    AssignDib(form, s.resultDib, imaging::RotateDIB(form.program.currentDib, 90));
    if (s.resultDib == 0) return shell::ShowFailure(form);
    s.mirrorDirection = -1;
    AssignDib(form, s.auxDib, imaging::MirrorDIB(s.resultDib, -1));
    if (s.auxDib == 0) return shell::ShowFailure(form);
    form.program.rotationAngle = 270;
    AssignDib(form, s.resultDib, imaging::RotateDIB(s.auxDib, 270));
    document::CommitResult(form);
    AssignDib(form, s.auxDib, 0);
}

} // namespace operations
