/*
 * Builds the compose part on the main window and connects it. Menu actions and submenu openings go
 * to the clipboard, colour and merge commands. The view's mouse callbacks go to the selection and
 * the merge. The window's and the document's signals go to the panels and the merge session. The
 * part is created with new and parented to the window, which owns it. Every lambda captures raw
 * pointers to members of the part or to the document and uses the part as its context object, so
 * each connection ends when the part is destroyed.
 */
#include "compose_wiring.h"

#include "system_clipboard.h"

#include "document/document.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/slider_moves.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace compose {

using document::Document;
using shell::MainWindow;

// The exchange is parented to the part. Both panels build their hidden controls on the window's
// canvas and keep a reference to the window's layout for their twip placements.
ComposePart::ComposePart(MainWindow& form, Document& document)
    : QObject(&form), exchange(document, this), colourPanel(form.canvas, form.layout),
      mergePanel(form.canvas, form.layout) {
    setObjectName(QStringLiteral("ComposePart"));
}

namespace {

void wireClipboards(MainWindow& form, ComposePart& part, Document& document) {
    const shell::MenuBar& m = form.menus;
    Document* d = &document;
    Selection* selection = &part.selection;
    SpecialClipboard* special = &part.specialClipboard;
    const shell::WindowLayout* layout = &form.layout;

    // Every menu item runs its command with the part as context, so no command outlives the part
    // that holds the selection and the clipboards.
    auto on = [&part](QAction* item, std::function<void()> command) {
        QObject::connect(item, &QAction::triggered, &part, std::move(command));
    };
    on(m.prepawin, [d, special] { ShowSystemClip(*d, special->keptLoadPath); });
    on(m.insppwin, [selection, d] { StartSystemInsertion(*selection, *d); });
    on(m.vidprepwin, [d] { EmptySystemClipboard(*d); });
    on(m.Visclp, [special, d] { ShowSpecialClip(*special, *d); });
    on(m.copier, [special, d] { CopyPicture(*special, *d); });
    on(m.ImagCpb, [special, d] { CutPicture(*special, *d); });
    on(m.Clipcpb, [selection, d] { StartSelection(*selection, d->status()); });
    on(m.Fusclip, [selection, d] { StartClipInsertion(*selection, *d); });
    on(m.Viderclp, [d] { EmptySpecialClipboard(*d); });
    // These run each time the submenu is about to open, before its items are shown, rather than
    // when an item is chosen.
    QObject::connect(m.ppwin, &QMenu::aboutToShow, &part, [d] { ShowSystemClipboardTitle(*d); });
    QObject::connect(m.pps, &QMenu::aboutToShow, &part, [d] { ShowSpecialClipboardTitle(*d); });

    ViewMouseHandlers& mouse = part.mouse;
    MergePanel* merge = &part.mergePanel;
    // Each handler receives the mouse position already in twips; the layout pointer lets the
    // selection convert it.
    mouse.firstCorner = [selection, d, layout](QPointF twips) {
        FirstCorner(*selection, d->status(), *layout, twips);
    };
    mouse.secondCorner = [selection, d, special, layout](QPointF twips) {
        SecondCorner(*selection, *d, *special, *layout, twips);
    };
    mouse.insertClip = [selection, d, layout](QPointF twips) {
        InsertClip(*selection, *d, *layout, twips);
    };
    mouse.placementHint = [d](QPointF) { ShowPlacementHint(*d); };
    mouse.dropSecondImage = [merge, d](QPointF twips) { DropSecondImage(*merge, *d, twips); };
    // The view's mouse dispatch gets the selection and the merge session alongside the handlers
    // filled in just above.
    WireViewMouse(*form.Image1, form.layout, part.selection, part.mergePanel.session, part.mouse);
}

void wireColourPanel(MainWindow& form, ComposePart& part, Document& document) {
    ColourPanel* panel = &part.colourPanel;
    Document* d = &document;
    QObject::connect(form.menus.colori, &QAction::triggered, &part,
                     [panel, d] { OpenColourPanel(*panel, *d); });
    // The sample follows every position a slider takes and every operator clicked.
    for (QSlider* slider : {panel->Slider4, panel->Slider5, panel->Slider6})
        shell::OnEveryNotification(slider, [panel] { DrawColourPreview(*panel); });
    // The colour panel's operators sit at indices 1 to 6 of its seven-slot array; slot 0 stays
    // null and is never connected.
    for (int i = 1; i <= 6; ++i)
        QObject::connect(panel->Option[size_t(i)], &QAbstractButton::clicked, &part,
                         [panel] { DrawColourPreview(*panel); });
    QObject::connect(panel->Command1, &QAbstractButton::clicked, &part,
                     [panel, d] { CancelColouring(*panel, *d); });
    QObject::connect(panel->Command2, &QAbstractButton::clicked, &part,
                     [panel, d] { ConfirmColouring(*panel, *d); });
    // A click on the panel's background closes it.
    QObject::connect(panel->Frame4, &shell::PanelFrame::clicked, panel->Frame4, &QWidget::hide);
}

void wireMergePanel(MainWindow& form, ComposePart& part, Document& document) {
    MergePanel* panel = &part.mergePanel;
    Document* d = &document;
    shell::OpenDialog* dialog = &form.fileDialog;
    QObject::connect(form.menus.fusion, &QAction::triggered, &part,
                     [panel, d] { OpenMergePanel(*panel, *d); });
    // The merge panel's operators sit at indices 7 to 12 of its thirteen-slot array, so the loop
    // starts at 7 and never touches the null lower slots.
    for (int i = 7; i <= 12; ++i)
        QObject::connect(panel->Option[size_t(i)], &QAbstractButton::clicked, &part,
                         [panel] { DrawMergePreview(*panel); });
    QObject::connect(panel->Command3, &QAbstractButton::clicked, &part,
                     [panel, d, dialog] { LoadSecondImage(*panel, *d, *dialog); });
    QObject::connect(panel->Command4, &QAbstractButton::clicked, &part,
                     [panel, d] { CancelMerge(*panel, *d); });
    QObject::connect(panel->Command5, &QAbstractButton::clicked, &part,
                     [panel, d] { ConfirmMerge(*panel, *d); });
}

} // namespace

ComposePart& WireCompose(MainWindow& form, Document& document) {
    auto* part = new ComposePart(form, document);
    wireClipboards(form, *part, document);
    wireColourPanel(form, *part, document);
    wireMergePanel(form, *part, document);

    // Hiding the panels also stops the clipboard watch. The merge session is left as it is here;
    // it ends only on began or reloaded.
    QObject::connect(&form, &MainWindow::hidingPanels, part, [part] {
        part->colourPanel.Frame4->hide();
        part->mergePanel.Frame6->hide();
        part->exchange.stop();
    });
    QObject::connect(&form, &MainWindow::placingPanels, part, [part] {
        part->colourPanel.place();
        part->mergePanel.place();
    });
    // A new document puts the selection back to idle and ends the merge, letting go of its
    // full-size second picture.
    QObject::connect(&document, &Document::began, part, [part] {
        part->selection.state = ClipState::Idle;
        part->mergePanel.session.end();
    });
    // Re-reading the working file ends only the merge; the selection keeps its state.
    QObject::connect(&document, &Document::reloaded, part,
                     [part] { part->mergePanel.session.end(); });
    return *part;
}

} // namespace compose
