/*
 * Runs an operation given as a value. Run applies its guard, shows the busy message, picks the
 * starting picture according to From, runs the routine on the current picture, then passes the
 * routine's result and the result state to Document::commit. ReduceColours and ReduceTo255Colours
 * build such operations.
 */
#include "operation.h"

#include "shell/display.h"
#include "shell/status_line.h"

namespace document {

bool Run(Document& document, const Operation& operation) {
    // An empty refused function means no guard.
    if (operation.refused && operation.refused(document)) return false;
    document.status().showBusy();
    if (operation.from == From::Snapshot) document.takeUndoSnapshot();
    // The current picture becomes the panel's snapshot, so each slider move starts again from it;
    // From::Current does neither step.
    if (operation.from == From::PanelSnapshot) document.setCurrent(document.undoPicture());
    return document.commit(operation.routine(document.current()), operation.result);
}

bool FailureShown(const Document& document) {
    return document.status().failureShown();
}

bool FailureOrHalftone(const Document& document) {
    return document.failureOrHalftone();
}

bool ReduceColours(Document& document, int count, From from) {
    return Run(
        document,
        {.from = from,
         .routine = [count](DibHandle current) { return imaging::ReduceDIB(current, count, -1); },
         .result = {.colourDepthLabel = shell::SignedNumber(count)}});
}

void ReduceTo255Colours(Document& document) {
    // Only the exact text "256" stops the reduction.
    if (document.colourDepthLabel() == QLatin1String("256") || document.failureOrHalftone()) return;
    ReduceColours(document, 255);
}

} // namespace document
