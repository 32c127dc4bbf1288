/*
 * Reduces the window's current picture to reduceColourCount colours through the working-file
 * protocol. ReduceTo256 applies the guard and sets the count. StartColourReduction shows the busy
 * message and takes the undo snapshot. ApplyColourReduction puts ReduceDIB's result in resultDib
 * and commits it. reduceColourCount must be set before Start or Apply is called.
 */
#include "reduce_colours.h"

#include "working_file.h"

#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

namespace document {

using shell::Form1;

void ApplyColourReduction(Form1& form) {
    form.program.reduceFlag = -1;
    // AssignDib releases the previous result only when no other field names it.
    AssignDib(form, form.state.resultDib,
              imaging::ReduceDIB(form.program.currentDib, form.program.reduceColourCount,
                                 form.program.reduceFlag));
    // Example: a count of 16 gives the label " 16"; on a failed commit the label and currentDib
    // keep their values.
    CommitResult(form, {.colourDepthLabel = shell::SignedNumber(form.program.reduceColourCount)});
}

void StartColourReduction(Form1& form) {
    shell::ShowBusy(form);
    TakeUndoSnapshot(form);
    ApplyColourReduction(form);
}

void ReduceTo256(Form1& form) {
    if (form.state.colourDepthLabel == QLatin1String("256") || shell::FailureOrHalftone(form))
        return;
    form.program.reduceColourCount = 255;
    StartColourReduction(form);
}

} // namespace document
