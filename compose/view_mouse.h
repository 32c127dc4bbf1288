#pragma once

// The three mouse events of the image view Image1, shared by the placing of a second picture
// (merging), the rectangle selection and the insertion of a clip. Each of those features plugs
// its handler into the dispatch when it is wired; the dispatch decides from the state which one a
// mouse event goes to. Positions reach the handlers in twips of the view: the pixel position
// times the twips per pixel of its axis.

#include <QPointF>
#include <Qt>

#include <functional>

namespace shell {
class Form1;
struct MainWindowState;
} // namespace shell

namespace compose {

enum class ViewMouseAction {
    None,
    PlacementHint,   // a second picture is being placed: where it would go
    DropSecondImage, // ... and the release that places it
    FirstCorner,     // of a rectangle selection
    SecondCorner,    // of a rectangle selection, then the cut
    InsertClip,      // the point where a clip is inserted
};

// A press, checked in this order: while a second picture is being placed (mergeState -1) the
// hint, whatever the button; nothing while clipState is below 1; only the right button counts;
// clipState 2 the second corner, 3 the insertion point, any other positive value the first corner.
ViewMouseAction PressAction(const shell::MainWindowState& state, Qt::MouseButton button);
// A move: the hint while a second picture is being placed, else nothing.
ViewMouseAction MoveAction(const shell::MainWindowState& state);
// A release: the drop while a second picture is being placed, else nothing.
ViewMouseAction ReleaseAction(const shell::MainWindowState& state);

// A pixel position in the view (fractions of a pixel included) as twips of the view.
QPointF ViewTwips(const shell::Form1& form, QPointF pixels);

// Twips of the view as the pixel the selection and the insertion work with: the twips divided
// by the twips per pixel of their axis in single precision, rounded to the nearest whole pixel
// with halves to the even one (157.5 twips at 15 twips per pixel: pixel 10; 172.5: pixel 12).
// The display's scale is not applied: these are pixels of the view, which are the picture's own
// only when it is shown at its actual size.
QPoint ViewPixels(const shell::MainWindowState& state, QPointF twips);
// One coordinate of it: twips / twipsPerPixel - origin, rounded as above (the subtraction comes
// before the rounding).
qint32 RoundedPixels(float twips, float twipsPerPixel, qint32 origin = 0);

// The handlers the features plug in, one per action; an action without a handler does nothing.
struct ViewMouseHandlers {
    using Handler = std::function<void(shell::Form1&, QPointF twips)>;
    Handler placementHint;
    Handler dropSecondImage;
    Handler firstCorner;
    Handler secondCorner;
    Handler insertClip;
};

// The window's handlers (made on first use).
ViewMouseHandlers& ViewMouseHandlersOf(shell::Form1& form);

// Connects Image1's press, move (with or without a button held) and release to the dispatch.
void WireViewMouse(shell::Form1& form);

} // namespace compose
