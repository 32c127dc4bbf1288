#include "status_line.h"

#include "controls.h"
#include "long_step.h"
#include "main_window.h"

#include "imaging/dib.h"

#include <QTimer>

namespace shell {

void SetStatus(Form1& form, const QString& text, const QColor& colour) {
    // A new step, or a result: what the library reported before is no reason for what follows.
    imaging::TakeFailureReason();
    form.Text1->setTextColour(colour);
    form.Text1->setText(text);
}

void ShowBusy(Form1& form) {
    SetStatus(form, busyText, colours::darkRed);
    form.Text1->show();
    form.setCursor(Qt::WaitCursor);
    PaintNow(form);
}

void ShowStatusNotice(Form1& form) {
    form.Text1->setTextColour(colours::darkRed);
    form.Text1->setFailureReason(imaging::TakeFailureReason());
    form.Text1->show();
    form.setCursor(Qt::ArrowCursor);
}

void ShowFailure(Form1& form) {
    form.Text1->setText(form.state.failureText);
    ShowStatusNotice(form);
}

void ShowProgramMissing(Form1& form) {
    SetStatus(form, programMissingText, colours::darkRed);
    form.Timer1->stop();
}

bool FailureShown(const Form1& form) {
    return form.Text1->text() == form.state.failureText;
}

bool FailureOrHalftone(const Form1& form) {
    return FailureShown(form) || form.state.halftoneShown == 1;
}

void StatusLineClicked(Form1& form) {
    form.Timer1->start();
}

} // namespace shell
