#pragma once

// The two items of "Déformer une image" that open the wave window (Form4). Both start the
// outside exchange first (compose/outside_exchange.h): the clipboard watch takes the picture
// "Confirmer" puts on the clipboard into the working file, Timer1 shows it, and undo goes back to
// the picture from before the item. One wave window per main window: choosing an item while it
// is open brings it forward as it is, without loading the picture again.

namespace shell {
class Form1;
}

namespace operations {

class Form4;

// "Dimension d'origine" (Deform): the picture deformed at its size. No picture shown, or a
// working file that cannot be read: failureText, and no window.
void DeformAtOriginalSize(shell::Form1& form);

// "Image redimensionnée" (Bordage): the working file first becomes the picture inside a black
// frame 60 pixels wide on every side (wider than the largest shift, so nothing is lost), written
// at once; undo removes it. A picture that cannot be read or framed, or a write that fails
// (which keeps the old file): failureText, and no window.
void DeformWithFrame(shell::Form1& form);

// The main window's open wave window, or null.
Form4* WaveWindowOf(shell::Form1& form);

} // namespace operations
