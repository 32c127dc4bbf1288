#pragma once

// The three mouse events of the image view Image1, shared by the placing of a second picture
// (merging), the rectangle selection and the insertion of a clip. The dispatch decides from where
// the selection and the merge stand which handler a mouse event goes to. Positions reach the
// handlers in twips of the view: the pixel position times the twips per pixel of its axis.

#include "merging.h"
#include "rectangle_selection.h"

#include <QPointF>
#include <Qt>

#include <functional>

namespace shell {
class ImageView;
struct WindowLayout;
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

// A press, checked in this order: while a second picture is being placed the hint, whatever the
// button; nothing while no selection or insertion waits; only the right button counts; then the
// corner or the insertion point the selection waits for.
ViewMouseAction PressAction(ClipState clip, MergeState merge, Qt::MouseButton button);
// A move: the hint while a second picture is being placed, else nothing.
ViewMouseAction MoveAction(MergeState merge);
// A release: the drop while a second picture is being placed, else nothing.
ViewMouseAction ReleaseAction(MergeState merge);

// A pixel position in the view (fractions of a pixel included) as twips of the view.
QPointF ViewTwips(const shell::WindowLayout& layout, QPointF pixels);

// Twips of the view as the pixel the selection and the insertion work with: the twips divided
// by the picture's twips per pixel of their axis in single precision, rounded to the nearest
// whole pixel with halves to the even one (157.5 twips at 15 twips per pixel: pixel 10; 172.5:
// pixel 12). The picture's pixel is a device pixel, so at 200 % the pointer's pixel 10 is the
// picture's pixel 20. The display's scale is not applied: these are pixels of the view, which
// are the picture's own only when it is shown at its actual size.
QPoint ViewPixels(const shell::WindowLayout& layout, QPointF twips);
// One coordinate of it: twips / twipsPerPixel - origin, rounded as above (the subtraction comes
// before the rounding).
qint32 RoundedPixels(float twips, float twipsPerPixel, qint32 origin = 0);

// The handlers of the actions; an action without a handler does nothing.
struct ViewMouseHandlers {
    using Handler = std::function<void(QPointF twips)>;
    Handler placementHint;
    Handler dropSecondImage;
    Handler firstCorner;
    Handler secondCorner;
    Handler insertClip;
};

// Connects the view's press, move (with or without a button held) and release to the dispatch:
// at each event, the action the selection and the merge call for goes to its handler.
void WireViewMouse(shell::ImageView& view, const shell::WindowLayout& layout,
                   const Selection& selection, const MergeSession& merge,
                   const ViewMouseHandlers& handlers);

} // namespace compose
