/*
 * Sends each status change of one window to its StatusLine and, for the busy and notice states,
 * also sets the owner window's pointer. set, and so prompt, showBusy and showProgramMissing,
 * discard any failure reason the image library left pending, so an old reason never becomes the
 * tooltip of a later notice. showNotice takes that reason instead and hangs it on the line.
 * showFailure is showNotice with failureText, and failureShown recognises that state by comparing
 * the whole text.
 */
#include "status_line.h"

#include "controls.h"
#include "long_step.h"

#include "imaging/dib.h"

namespace shell {

Status::Status(StatusLine& line, QWidget& window) : statusLine(line), owner(window) {}

void Status::set(const QString& text, const QColor& colour) {
    // A new step, or a result: what the library reported before is no reason for what follows.
    imaging::TakeFailureReason();
    statusLine.setTextColour(colour);
    statusLine.setText(text);
}

void Status::prompt(const QString& text, const QColor& colour) {
    set(text, colour);
    statusLine.show();
}

void Status::setText(const QString& text) {
    statusLine.setText(text);
}

void Status::clear() {
    statusLine.clear();
}

void Status::hide() {
    statusLine.hide();
}

void Status::show() {
    statusLine.show();
}

QString Status::text() const {
    return statusLine.text();
}

void Status::showBusy() {
    set(busyText, colours::darkRed);
    statusLine.show();
    owner.setCursor(Qt::WaitCursor);
    PaintNow(owner);
}

void Status::showNotice() {
    statusLine.setTextColour(colours::darkRed);
    statusLine.setFailureReason(imaging::TakeFailureReason());
    statusLine.show();
    owner.setCursor(Qt::ArrowCursor);
}

void Status::showNotice(const QString& text) {
    statusLine.setText(text);
    showNotice();
}

void Status::showFailure() {
    showNotice(failureText);
}

void Status::showProgramMissing() {
    set(programMissingText, colours::darkRed);
    // The signal is emitted after the text is set, so a listener that stops the refresh leaves
    // this text on the line.
    emit programMissingShown();
}

bool Status::failureShown() const {
    return statusLine.text() == failureText;
}

} // namespace shell
