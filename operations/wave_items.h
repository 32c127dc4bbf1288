#pragma once

// The two items of "Déformer une image" that open the wave window (WaveWindow). Both start the
// outside exchange first (compose/outside_exchange.h): the clipboard watch takes the picture
// "Confirmer" puts on the clipboard into the working file, the display refresher shows it, and
// undo goes back to the picture from before the item. One wave window per main window: choosing
// an item while it is open brings it forward as it is, without loading the picture again.

#include <QPointer>

class QWidget;

namespace compose {
class OutsideExchange;
}

namespace document {
class Document;
}

namespace operations {

class WaveWindow;

// What the two items reach: the document, the outside exchange, and the main window's one wave
// window (a window of its own over the main window, which shut-down closes with it).
struct WaveWindowHost {
    document::Document& document;
    compose::OutsideExchange& exchange;
    QWidget& mainWindow;
    QPointer<WaveWindow> window; // the open wave window, or null
};

// "Dimension d'origine" (Deform): the picture deformed at its size. No picture shown, or a
// working file that cannot be read: failureText, and no window.
void DeformAtOriginalSize(WaveWindowHost& host);

// "Image redimensionnée" (Bordage): the working file first becomes the picture inside a black
// frame 60 pixels wide on every side (wider than the largest shift, so nothing is lost), written
// at once; undo removes it. A picture that cannot be read or framed, or a write that fails
// (which keeps the old file): failureText, and no window.
void DeformWithFrame(WaveWindowHost& host);

} // namespace operations
