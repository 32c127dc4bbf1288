#pragma once

// Rotation by quarter turns and the two mirrors of the "Image" menu. They run on any picture,
// a halftone result included, and leave colourDepthLabel and halftoneShown as they were.

namespace document {
class Document;
}

namespace operations {

// A rotation item: the busy message, the undo snapshot, RotateDIB by the clockwise angle (90,
// 180 or 270), the commit.
void RotateItem(document::Document& document, int clockwiseDegrees);

// "Vertical": the busy message, the undo snapshot, MirrorDIB(current, -1), the commit.
void VerticalMirror(document::Document& document);
// "Horizontal": a quarter turn, the same mirror, and the turn back, as one undoable step. The
// intermediate pictures are released once the result is made.
void HorizontalMirror(document::Document& document);

} // namespace operations
