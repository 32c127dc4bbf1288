// The shell's own controls: the status-line click, Timer1, the frame clicks and "Quitter".
#include "wiring.h"

#include "shut_down.h"

#include "shell/controls.h"
#include "shell/display.h"
#include "shell/hide_panels.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include <QAction>
#include <QTimer>

namespace app {

using shell::Form1;
using shell::PanelFrame;

// Every connection has the window as context, so none of these handlers fires once it is
// destroyed.
void WireShellControls(Form1& form) {
    Form1* f = &form;
    QObject::connect(form.Text1, &shell::StatusLine::clicked, f,
                     [f] { shell::StatusLineClicked(*f); });
    QObject::connect(form.Timer1, &QTimer::timeout, f, [f] { shell::RefreshDisplay(*f); });

    // Frame1 hides all panels on a click or double-click; Frame2 and Frame3 hide only themselves
    // on a double-click, and Frame4 on a single click.
    QObject::connect(form.Frame1, &PanelFrame::clicked, f, [f] { shell::HidePanels(*f); });
    QObject::connect(form.Frame1, &PanelFrame::doubleClicked, f, [f] { shell::HidePanels(*f); });
    QObject::connect(form.Frame2, &PanelFrame::doubleClicked, form.Frame2, &QWidget::hide);
    QObject::connect(form.Frame3, &PanelFrame::doubleClicked, form.Frame3, &QWidget::hide);
    QObject::connect(form.Frame4, &PanelFrame::clicked, form.Frame4, &QWidget::hide);

    // "Quitter" closes the window rather than ending the program, so the closing handler below
    // runs ShutDown exactly as any other close does.
    QObject::connect(form.menus.Sortie, &QAction::triggered, f, [f] { f->close(); });
    QObject::connect(f, &Form1::closing, f, [f] { ShutDown(*f); });
}

} // namespace app
