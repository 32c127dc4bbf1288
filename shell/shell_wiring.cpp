#include "shell_wiring.h"

#include "controls.h"
#include "display.h"
#include "hide_panels.h"
#include "main_window.h"
#include "menu_keys.h"
#include "status_line.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace shell {

void WireShell(Form1& form) {
    Form1* f = &form;
    QObject::connect(form.Text1, &StatusLine::clicked, f, [f] { StatusLineClicked(*f); });
    QObject::connect(form.Timer1, &QTimer::timeout, f, [f] { RefreshDisplay(*f); });

    // Frame1 closes every panel; Frame2 and Frame3 close on a double click, Frame4 on a click.
    QObject::connect(form.Frame1, &PanelFrame::clicked, f, [f] { HidePanels(*f); });
    QObject::connect(form.Frame1, &PanelFrame::doubleClicked, f, [f] { HidePanels(*f); });
    QObject::connect(form.Frame2, &PanelFrame::doubleClicked, form.Frame2, &QWidget::hide);
    QObject::connect(form.Frame3, &PanelFrame::doubleClicked, form.Frame3, &QWidget::hide);
    QObject::connect(form.Frame4, &PanelFrame::clicked, form.Frame4, &QWidget::hide);

    QObject::connect(form.menus.options, &QMenu::aboutToShow, f, [f] { HidePanels(*f); });
    QObject::connect(form.menus.Sortie, &QAction::triggered, f, [f] { f->close(); });
    WireMenuKeys(form);
}

} // namespace shell
