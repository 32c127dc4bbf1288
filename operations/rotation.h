#pragma once

// Rotation by quarter turns and the two mirrors of the "Image" menu. They run on any picture,
// a halftone result included, and leave colourDepthLabel and halftoneShown as they were.

namespace shell {
class Form1;
}

namespace operations {

// Undo snapshot, busy message, RotateDIB(currentDib, rotationAngle), CommitResult.
void ApplyRotation(shell::Form1& form);
// A rotation item: rotationAngle = the clockwise angle (90, 180 or 270), then ApplyRotation.
void RotateItem(shell::Form1& form, int clockwiseDegrees);

// resultDib = MirrorDIB(currentDib, mirrorDirection), CommitResult.
void ApplyMirror(shell::Form1& form);
// "Vertical": busy message, undo snapshot, mirrorDirection = -1, ApplyMirror.
void VerticalMirror(shell::Form1& form);
// "Horizontal": a quarter turn, the same mirror, and the turn back, as one undoable step. The
// intermediate pictures are released once the result is in place.
void HorizontalMirror(shell::Form1& form);

} // namespace operations
