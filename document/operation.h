#pragma once

// One operation on the picture, run the one way every operation runs: its guard, the busy
// message, the undo snapshot, the routine on the current picture, then the commit (the working
// file written, the result current with its label, the display refreshed) or failureText. An
// operation is a value: the command says what it is, Run does it.

#include "document.h"

#include <functional>

namespace document {

// Where an operation starts from.
enum class From {
    Snapshot,      // the current picture, after the undo snapshot: undo goes back to it
    PanelSnapshot, // the snapshot a slider panel took when it opened: moves never add up
    Current,       // the current picture, without a snapshot: undo keeps what it had
};

struct Operation {
    // The guard: when it holds, nothing happens and nothing is shown.
    std::function<bool(const Document&)> refused = {};
    From from = From::Snapshot;
    // The routine on the current picture: a new image, or 0 when it fails.
    std::function<DibHandle(DibHandle current)> routine;
    ResultState result = {};
};

// Runs it. True when the result was committed.
bool Run(Document& document, const Operation& operation);

// Guards.
bool FailureShown(const Document& document);
bool FailureOrHalftone(const Document& document);

// The colour reduction: ReduceDIB to `count` colours with dithering, committed with the count as
// its label (" 16", " 255").
bool ReduceColours(Document& document, int count, From from = From::Snapshot);

// The "256" item (Deucen), which other commands also run as a step of their own: 255 colours,
// from the current picture after the undo snapshot, unless the label is exactly "256", the
// status line shows failureText or a halftone result is on display (then nothing happens).
void ReduceTo255Colours(Document& document);

} // namespace document
