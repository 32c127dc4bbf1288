/*
 * Turns the view's mouse signals into actions chosen from the clip and merge states, and hands
 * each action to a handler with the point in view twips. PressAction, MoveAction and ReleaseAction
 * pick the action, handlerOf finds the handler, and WireViewMouse connects the three signals so
 * that each event reads the states as they are at that moment. Handlers convert the twips back to
 * view pixels with ViewPixels and RoundedPixels, at the picture's twips-per-pixel scale.
 */
#include "view_mouse.h"

#include "shell/controls.h"
#include "shell/window_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace compose {

ViewMouseAction PressAction(ClipState clip, MergeState merge, Qt::MouseButton button) {
    // Placing a merge picture takes precedence over any clip state and any button.
    if (merge == MergeState::Placing) return ViewMouseAction::PlacementHint;
    if (clip == ClipState::Idle) return ViewMouseAction::None;
    if (button != Qt::RightButton) return ViewMouseAction::None;
    switch (clip) {
    case ClipState::SecondCorner:
        return ViewMouseAction::SecondCorner;
    case ClipState::InsertionPoint:
        return ViewMouseAction::InsertClip;
    default:
        // Only FirstCorner reaches the default, since Idle has already returned.
        return ViewMouseAction::FirstCorner;
    }
}

ViewMouseAction MoveAction(MergeState merge) {
    return merge == MergeState::Placing ? ViewMouseAction::PlacementHint : ViewMouseAction::None;
}

ViewMouseAction ReleaseAction(MergeState merge) {
    return merge == MergeState::Placing ? ViewMouseAction::DropSecondImage : ViewMouseAction::None;
}

QPointF ViewTwips(const shell::WindowLayout& layout, QPointF pixels) {
    // Uses the layout's twipsPerPixel fields, while ViewPixels divides by the picture's scale, so
    // the round trip gives back the same pixel when both scales agree.
    return QPointF(pixels.x() * double(layout.twipsPerPixelX),
                   pixels.y() * double(layout.twipsPerPixelY));
}

qint32 RoundedPixels(float twips, float twipsPerPixel, qint32 origin) {
    // The quotient in single precision, as the twips arrive; the difference in double, so that
    // no origin a picture can have loses its units. nearbyint rounds halves to even.
    const double pixels = double(twips / twipsPerPixel) - double(origin);
    // Example: 1507.5 twips at 15 twips per pixel is 100.5 pixels, which rounds to 100; with
    // origin 40 it is 60.5, which rounds to 60. The clamp keeps the cast within range.
    return qint32(std::clamp(std::nearbyint(pixels), double(INT32_MIN), double(INT32_MAX)));
}

QPoint ViewPixels(const shell::WindowLayout& layout, QPointF twips) {
    return QPoint(RoundedPixels(float(twips.x()), layout.pictureTwipsPerPixelX()),
                  RoundedPixels(float(twips.y()), layout.pictureTwipsPerPixelY()));
}

namespace {

const ViewMouseHandlers::Handler* handlerOf(const ViewMouseHandlers& h, ViewMouseAction action) {
    switch (action) {
    case ViewMouseAction::None:
        return nullptr;
    case ViewMouseAction::PlacementHint:
        return &h.placementHint;
    case ViewMouseAction::DropSecondImage:
        return &h.dropSecondImage;
    case ViewMouseAction::FirstCorner:
        return &h.firstCorner;
    case ViewMouseAction::SecondCorner:
        return &h.secondCorner;
    case ViewMouseAction::InsertClip:
        return &h.insertClip;
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

} // namespace

void WireViewMouse(shell::ImageView& view, const shell::WindowLayout& layout,
                   const Selection& selection, const MergeSession& merge,
                   const ViewMouseHandlers& handlers) {
    // The layout and handlers are captured by reference, so they must outlive the view's
    // connections.
    auto dispatch = [&layout, &handlers](ViewMouseAction action, QPointF pixels) {
        const ViewMouseHandlers::Handler* handler = handlerOf(handlers, action);
        // A handler that tests false is skipped, as is the null pointer returned for None.
        if (handler != nullptr && *handler) (*handler)(ViewTwips(layout, pixels));
    };
    // A move without a button held counts too: the placing hint follows the pointer over the view.
    view.setMouseTracking(true);
    // The view is also the connections' context object, so Qt drops them when the view is
    // destroyed.
    QObject::connect(&view, &shell::ImageView::mousePressed, &view,
                     [dispatch, &selection, &merge](Qt::MouseButton button, QPointF at) {
                         dispatch(PressAction(selection.state, merge.state, button), at);
                     });
    QObject::connect(&view, &shell::ImageView::mouseMoved, &view,
                     [dispatch, &merge](Qt::MouseButtons, QPointF at) {
                         dispatch(MoveAction(merge.state), at);
                     });
    QObject::connect(&view, &shell::ImageView::mouseReleased, &view,
                     [dispatch, &merge](Qt::MouseButton, QPointF at) {
                         dispatch(ReleaseAction(merge.state), at);
                     });
}

} // namespace compose
