#include "compose_wiring.h"

#include "colourising.h"
#include "merging.h"
#include "outside_exchange.h"
#include "rectangle_selection.h"
#include "special_clipboard.h"
#include "system_clipboard.h"
#include "view_mouse.h"

#include "shell/main_window.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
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
    mouse.placementHint = [](shell::Form1& form, QPointF) { ShowPlacementHint(form); };
    mouse.dropSecondImage = DropSecondImage;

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

    // Colourising: the sample follows every position a slider takes and every operator clicked.
    QObject::connect(m.colori, &QAction::triggered, f, [f] { OpenColourPanel(*f); });
    // Both notifications of a slider: each position during a move, and the end of the move.
    for (QSlider* slider : {form.Slider4, form.Slider5, form.Slider6}) {
        QObject::connect(slider, &QAbstractSlider::valueChanged, f, [f] { DrawColourPreview(*f); });
        QObject::connect(slider, &QAbstractSlider::sliderReleased, f,
                         [f] { DrawColourPreview(*f); });
    }
    for (int i = 1; i <= 6; ++i)
        QObject::connect(form.Option[i], &QAbstractButton::clicked, f,
                         [f] { DrawColourPreview(*f); });
    QObject::connect(form.Command1, &QAbstractButton::clicked, f, [f] { CancelColouring(*f); });
    QObject::connect(form.Command2, &QAbstractButton::clicked, f, [f] { ConfirmColouring(*f); });

    // Merging.
    QObject::connect(m.fusion, &QAction::triggered, f, [f] { OpenMergePanel(*f); });
    for (int i = 7; i <= 12; ++i)
        QObject::connect(form.Option[i], &QAbstractButton::clicked, f,
                         [f] { DrawMergePreview(*f); });
    QObject::connect(form.Command3, &QAbstractButton::clicked, f, [f] { LoadSecondImage(*f); });
    QObject::connect(form.Command4, &QAbstractButton::clicked, f, [f] { CancelMerge(*f); });
    QObject::connect(form.Command5, &QAbstractButton::clicked, f, [f] { ConfirmMerge(*f); });
}

} // namespace compose
