#include "compose_wiring.h"

#include "outside_exchange.h"
#include "view_mouse.h"

#include "shell/main_window.h"

#include <QTimer>

namespace compose {

void WireCompose(shell::Form1& form) {
    shell::Form1* f = &form;
    WireViewMouse(form);
    QObject::connect(form.Timer2, &QTimer::timeout, f, [f] { ClipboardWatchTick(*f); });
}

} // namespace compose
