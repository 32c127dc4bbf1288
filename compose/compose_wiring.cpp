#include "compose_wiring.h"

#include "outside_exchange.h"
#include "rectangle_selection.h"
#include "special_clipboard.h"
#include "system_clipboard.h"
#include "view_mouse.h"

#include "shell/main_window.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace compose {

void WireCompose(shell::Form1& form) {
    shell::Form1* f = &form;
    const shell::MenuBar& m = form.menus;

    WireViewMouse(form);
    ViewMouseHandlers& mouse = ViewMouseHandlersOf(form);
    mouse.firstCorner = FirstCorner;
    mouse.secondCorner = SecondCorner;
    mouse.insertClip = InsertClip;

    // Each clipboard item and its command.
    const struct {
        QAction* item;
        void (*command)(shell::Form1&);
    } items[] = {
        {m.prepawin, ShowSystemClip},
        {m.insppwin, StartSystemInsertion},
        {m.vidprepwin, EmptySystemClipboard},
        {m.Visclp, ShowSpecialClip},
        {m.copier, CopyPicture},
        {m.ImagCpb, CutPicture},
        {m.Clipcpb, StartSelection},
        {m.Fusclip, StartClipInsertion},
        {m.Viderclp, EmptySpecialClipboard},
    };
    for (const auto& i : items)
        QObject::connect(i.item, &QAction::triggered, f, [f, command = i.command] { command(*f); });
    QObject::connect(m.ppwin, &QMenu::aboutToShow, f, [f] { ShowSystemClipboardTitle(*f); });
    QObject::connect(m.pps, &QMenu::aboutToShow, f, [f] { ShowSpecialClipboardTitle(*f); });

    QObject::connect(form.Timer2, &QTimer::timeout, f, [f] { ClipboardWatchTick(*f); });
}

} // namespace compose
