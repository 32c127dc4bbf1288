/*
 * Menu handlers for colour reduction: fixed two- and sixteen-colour reductions, the slider panel's
 * count, and a pair of mutually exclusive options. The options switch the document between an
 * 8-bit display and its opened colours, and a full-colour copy is kept so the document can switch
 * back.
 */
#include "colour_reduction.h"

#include "slider_panels.h"

#include "document/operation.h"
#include "shell/status_line.h"

#include <QAction>

namespace operations {

using document::Document;
using imaging::DibHandle;

namespace {

// Keeps the two option items exclusive by hand.
void tick(QAction* checked, QAction* unchecked) {
    unchecked->setChecked(false);
    checked->setChecked(true);
}

} // namespace

void ReduceToTwo(Document& document) {
    // In the failure or halftone state nothing happens and nothing is shown, unlike
    // OpenColourCountPanel.
    if (!document.failureOrHalftone()) document::ReduceColours(document, 2);
}

void ReduceToSixteen(Document& document) {
    if (!document.failureOrHalftone()) document::ReduceColours(document, 16);
}

void OpenColourCountPanel(Document& document, shell::PanelFrame& panel) {
    if (document.failureOrHalftone()) return document.status().showFailure();
    OpenSliderPanel(document, panel);
}

void ApplyColourCount(Document& document, int count) {
    document::ReduceColours(document, count, document::From::PanelSnapshot);
}

void EightBitOption(Document& document, const ColourOptionItems& items) {
    document.setEightBitDisplay(true);
    // With no current picture, only the flag and the ticks change.
    if (document.current() != 0) {
        Document* d = &document;
        document::Run(document, {.from = document::From::Current,
                                 .routine =
                                     [d](DibHandle current) {
                                         // The copy is taken before reducing, so
                                         // OpenedColoursOption can later restore the unreduced
                                         // picture.
                                         d->keepFullColourCopy(current);
                                         return imaging::ReduceDIB(current, 256, -1);
                                     },
                                 .result = {.colourDepthLabel = QStringLiteral("256")}});
    }
    tick(items.huitbit, items.Gardervco);
}

void OpenedColoursOption(Document& document, const ColourOptionItems& items) {
    document.setEightBitDisplay(false);
    if (document.fullColourCopy() != 0) {
        const DibHandle full = document.fullColourCopy();
        // The routine ignores the current picture and returns a fresh copy of the kept one.
        document::Run(document, {.from = document::From::Current,
                                 .routine = [full](DibHandle) { return imaging::CopyDIB(full); },
                                 .result = {.colourDepthLabel = QStringLiteral("d'origine")}});
    }
    tick(items.Gardervco, items.huitbit);
}

} // namespace operations
