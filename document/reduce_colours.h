#pragma once

// The reduction of the current picture to a number of colours, shared by the colour-count
// commands and run as a step by the commands that need a 255-colour picture first (the "256"
// command, the insertion of a clip). It goes through the working-file protocol: on a failed
// reduction or write, failureText and the picture stays as it was.

namespace shell {
class Form1;
}

namespace document {

// reduceFlag = -1, resultDib = ReduceDIB(currentDib, reduceColourCount, -1), committed with the
// count as its label (" 16", " 255").
void ApplyColourReduction(shell::Form1& form);
// Busy message, undo snapshot, ApplyColourReduction.
void StartColourReduction(shell::Form1& form);
// The "256" command (Deucen): 255 colours, unless the label is exactly "256", the status line
// shows failureText or a halftone result is on display; then nothing happens.
void ReduceTo256(shell::Form1& form);

} // namespace document
