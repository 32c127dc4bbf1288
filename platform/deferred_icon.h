#pragma once

// An icon made when it is first shown or measured, not when it is given: finding an icon in the
// theme or decoding its pictures costs milliseconds that a start should not pay for icons that
// may never show (the program's icon behind a main window that shows its own, a button that
// shows only when the window is too narrow).

#include <QIcon>

#include <functional>

namespace platform {

// The icon `make` returns, made by the first question asked of it (its pixmaps, sizes, name or
// whether it is null) and kept from then on. `make` runs on the thread that asks, once per copy
// made before that first question.
QIcon DeferredIcon(std::function<QIcon()> make);

} // namespace platform
