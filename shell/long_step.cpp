#include "long_step.h"

namespace shell {

void PaintNow(QWidget& widget) {
    QWidget* window = widget.window();
    // repaint() paints the window and every control on it into the backing store and flushes it
    // to the screen before it returns, unlike update(), which waits for the event loop.
    if (window->isVisible()) window->repaint();
}

WaitPointer::WaitPointer(QWidget& shown)
    : window(shown.window()), hadOwnPointer(window->testAttribute(Qt::WA_SetCursor)),
      before(window->cursor()) {
    window->setCursor(Qt::WaitCursor);
    PaintNow(*window);
}

WaitPointer::~WaitPointer() {
    if (!window || window->cursor().shape() != Qt::WaitCursor) return;
    if (hadOwnPointer)
        window->setCursor(before);
    else
        window->unsetCursor();
}

} // namespace shell
