#pragma once

// What the window shows before a long step. Every command runs on the window's event thread and
// holds the event loop until it ends, so nothing it changes on the screen is painted before then
// unless it is painted at once: a menu or a dialog that just closed would stay on the screen, and
// the busy text and the wait pointer would come only when the step is over. These paint the
// window at once and handle no event: no input, timer tick or other handler runs inside a step.

#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace shell {

// Paints the whole window of `widget` now and puts it on the screen: where a menu or a dialog
// that just closed stood, the window shows again, with the status line and the pointer as they
// are. Nothing happens for a window that is not shown.
void PaintNow(QWidget& widget);

// For a long step that writes no busy text (printing, the negative, colourising and merging, the
// picture route of opening, the wave window): the wait pointer on the window, painted at once.
// When the step ends with the wait pointer still on (no status operation put the arrow back, no
// prompt put another pointer), the window gets back the pointer it had before.
class WaitPointer {
public:
    explicit WaitPointer(QWidget& window);
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

private:
    QPointer<QWidget> window;
    bool hadOwnPointer = false; // the window had a pointer of its own, not its parent's
    QCursor before;
};

} // namespace shell
