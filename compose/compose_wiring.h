#pragma once

// Compose's part of a main window: the selection and both clipboards, the exchange with outside
// programs (the clipboard watch, Timer2), the colour panel and the merge panel, wired to the
// window's items and the view's mouse.

#include "colourising.h"
#include "merging.h"
#include "outside_exchange.h"
#include "rectangle_selection.h"
#include "special_clipboard.h"
#include "view_mouse.h"

#include <QObject>

namespace document {
class Document;
}

namespace shell {
class MainWindow;
}

namespace compose {

class ComposePart : public QObject {
public:
    ComposePart(shell::MainWindow& form, document::Document& document);

    Selection selection;
    SpecialClipboard specialClipboard;
    OutsideExchange exchange;
    ColourPanel colourPanel;
    MergePanel mergePanel;
    ViewMouseHandlers mouse;
};

// Builds the part on the window (a child of it) and wires it: the image view's mouse dispatch
// with the selection, the insertion of a clip and the placing of a second picture; the items of
// the two clipboard submenus and their openings; the colour and merge panels with their menu
// items; HidePanels (the panels hide, the clipboard watch stops), the window's layout (the panels
// take their places), a new document (the selection and the merge end) and the document's
// re-reading of the working file (the merge ends).
ComposePart& WireCompose(shell::MainWindow& form, document::Document& document);

} // namespace compose
