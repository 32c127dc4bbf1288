#include "view_mouse.h"

#include "shell/controls.h"
#include "shell/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace compose {

using shell::Form1;
using shell::MainWindowState;

ViewMouseAction PressAction(const MainWindowState& state, Qt::MouseButton button) {
    if (state.mergeState == -1) return ViewMouseAction::PlacementHint;
    if (state.clipState < 1) return ViewMouseAction::None;
    if (button != Qt::RightButton) return ViewMouseAction::None;
    if (state.clipState == 2) return ViewMouseAction::SecondCorner;
    if (state.clipState == 3) return ViewMouseAction::InsertClip;
    return ViewMouseAction::FirstCorner;
}

ViewMouseAction MoveAction(const MainWindowState& state) {
    return state.mergeState < 0 ? ViewMouseAction::PlacementHint : ViewMouseAction::None;
}

ViewMouseAction ReleaseAction(const MainWindowState& state) {
    return state.mergeState < 0 ? ViewMouseAction::DropSecondImage : ViewMouseAction::None;
}

QPointF ViewTwips(const Form1& form, QPointF pixels) {
    return QPointF(pixels.x() * double(form.state.twipsPerPixelX),
                   pixels.y() * double(form.state.twipsPerPixelY));
}

qint32 RoundedPixels(float twips, float twipsPerPixel, qint32 origin) {
    // The quotient in single precision, as the twips arrive; the difference in double, so that
    // no origin a picture can have loses its units. nearbyint rounds halves to even.
    const double pixels = double(twips / twipsPerPixel) - double(origin);
    return qint32(std::clamp(std::nearbyint(pixels), double(INT32_MIN), double(INT32_MAX)));
}

QPoint ViewPixels(const MainWindowState& state, QPointF twips) {
    return QPoint(RoundedPixels(float(twips.x()), state.twipsPerPixelX),
                  RoundedPixels(float(twips.y()), state.twipsPerPixelY));
}

namespace {

// Holds a window's handlers as a child of the window, so they live and die with it.
class HandlersHolder : public QObject {
public:
    explicit HandlersHolder(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("ViewMouseHandlers"));
    }
    ViewMouseHandlers handlers;
};

void dispatch(Form1& form, ViewMouseAction action, QPointF pixels) {
    const ViewMouseHandlers& h = ViewMouseHandlersOf(form);
    const ViewMouseHandlers::Handler* handler = nullptr;
    switch (action) {
    case ViewMouseAction::None:
        return;
    case ViewMouseAction::PlacementHint:
        handler = &h.placementHint;
        break;
    case ViewMouseAction::DropSecondImage:
        handler = &h.dropSecondImage;
        break;
    case ViewMouseAction::FirstCorner:
        handler = &h.firstCorner;
        break;
    case ViewMouseAction::SecondCorner:
        handler = &h.secondCorner;
        break;
    case ViewMouseAction::InsertClip:
        handler = &h.insertClip;
        break;
    }
    if (handler != nullptr && *handler) (*handler)(form, ViewTwips(form, pixels));
}

} // namespace

ViewMouseHandlers& ViewMouseHandlersOf(Form1& form) {
    auto* holder = form.findChild<HandlersHolder*>(QStringLiteral("ViewMouseHandlers"),
                                                   Qt::FindDirectChildrenOnly);
    if (holder == nullptr) holder = new HandlersHolder(&form);
    return holder->handlers;
}

void WireViewMouse(Form1& form) {
    Form1* f = &form;
    shell::ImageView* view = form.Image1;
    // A move without a button held counts too: the placing hint follows the pointer over the view.
    view->setMouseTracking(true);
    QObject::connect(view, &shell::ImageView::mousePressed, f,
                     [f](Qt::MouseButton button, QPointF at) {
                         dispatch(*f, PressAction(f->state, button), at);
                     });
    QObject::connect(view, &shell::ImageView::mouseMoved, f,
                     [f](Qt::MouseButtons, QPointF at) { dispatch(*f, MoveAction(f->state), at); });
    QObject::connect(view, &shell::ImageView::mouseReleased, f, [f](Qt::MouseButton, QPointF at) {
        dispatch(*f, ReleaseAction(f->state), at);
    });
}

} // namespace compose
