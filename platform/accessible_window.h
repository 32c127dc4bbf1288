#pragma once

// Windows built on a plain QWidget (the print notice, the about and help windows, the wave
// window, the shade-chart window) are seen by the accessibility layer as a filler with no role
// of a window: a screen reader does not announce them and tools cannot find them by caption.

class QWidget;

namespace platform {

// From now on the accessibility layer sees this top-level widget as a dialog (window type
// Qt::Dialog) or a window (any other), named by its caption, as Qt's own dialogs and main
// windows are. Harmless on a widget that is not a window.
void MakeAccessibleWindow(QWidget& window);

} // namespace platform
