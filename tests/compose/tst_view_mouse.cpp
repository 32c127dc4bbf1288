// The mouse dispatch of the image view: which feature a press, a move or a release goes to, in
// the order of the checks, and the position it receives in twips of the view. The dispatch alone,
// on a view of its own: no window, no document.
#include "compose/view_mouse.h"
#include "shell/controls.h"
#include "shell/window_layout.h"

#include <QtTest>

using compose::ClipState;
using compose::MergeState;
using compose::ViewMouseAction;

Q_DECLARE_METATYPE(ViewMouseAction)
Q_DECLARE_METATYPE(ClipState)
Q_DECLARE_METATYPE(MergeState)

class TestViewMouse : public QObject {
    Q_OBJECT
private slots:
    void pressAction_data();
    void pressAction();
    void moveAndRelease();
    void handlersReceiveTwips();
};

// Each row gives the merge state, the clip state and the button, and the action that PressAction
// must pick. A Placing merge wins over any clip state and any button. Otherwise the clip state
// chooses the action, but only for the right button: a left or middle press in a clip state gives
// None.
void TestViewMouse::pressAction_data() {
    QTest::addColumn<MergeState>("merge");
    QTest::addColumn<ClipState>("clip");
    QTest::addColumn<int>("button");
    QTest::addColumn<ViewMouseAction>("action");
    // Buttons are stored as plain ints in the table and turned back into Qt::MouseButton when
    // PressAction is called in pressAction.
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const int middle = Qt::MiddleButton;
    // SecondCorner with a left button still gives PlacementHint, which shows that the merge check
    // comes before the clip and button checks.
    QTest::newRow("placing: any button")
        << MergeState::Placing << ClipState::SecondCorner << left << ViewMouseAction::PlacementHint;
    QTest::newRow("placing: right")
        << MergeState::Placing << ClipState::Idle << right << ViewMouseAction::PlacementHint;
    QTest::newRow("idle") << MergeState::Idle << ClipState::Idle << right << ViewMouseAction::None;
    QTest::newRow("second picture loaded, idle")
        << MergeState::Previewing << ClipState::Idle << right << ViewMouseAction::None;
    QTest::newRow("first corner") << MergeState::Idle << ClipState::FirstCorner << right
                                  << ViewMouseAction::FirstCorner;
    QTest::newRow("first corner, left")
        << MergeState::Idle << ClipState::FirstCorner << left << ViewMouseAction::None;
    QTest::newRow("second corner")
        << MergeState::Idle << ClipState::SecondCorner << right << ViewMouseAction::SecondCorner;
    QTest::newRow("second corner, middle")
        << MergeState::Idle << ClipState::SecondCorner << middle << ViewMouseAction::None;
    QTest::newRow("insertion") << MergeState::Idle << ClipState::InsertionPoint << right
                               << ViewMouseAction::InsertClip;
    QTest::newRow("insertion, left")
        << MergeState::Idle << ClipState::InsertionPoint << left << ViewMouseAction::None;
    // Previewing does not block clip dispatch: only Placing takes precedence, so a right press
    // here still reaches the second corner.
    QTest::newRow("merge loaded, clip pending") << MergeState::Previewing << ClipState::SecondCorner
                                                << right << ViewMouseAction::SecondCorner;
}

void TestViewMouse::pressAction() {
    QFETCH(MergeState, merge);
    QFETCH(ClipState, clip);
    QFETCH(int, button);
    QFETCH(ViewMouseAction, action);
    QCOMPARE(compose::PressAction(clip, merge, Qt::MouseButton(button)), action);
}

// Move and release depend only on the merge state. Placing gives a hint on a move and a drop on
// release; every other state shown gives None.
void TestViewMouse::moveAndRelease() {
    QCOMPARE(compose::MoveAction(MergeState::Idle), ViewMouseAction::None);
    QCOMPARE(compose::ReleaseAction(MergeState::Previewing), ViewMouseAction::None);
    QCOMPARE(compose::MoveAction(MergeState::Placing), ViewMouseAction::PlacementHint);
    QCOMPARE(compose::ReleaseAction(MergeState::Placing), ViewMouseAction::DropSecondImage);
}

void TestViewMouse::handlersReceiveTwips() {
    shell::ImageView view(QStringLiteral("Image1"));
    view.resize(200, 150);
    shell::WindowLayout layout; // 120 dpi: twips differ from pixels
    // At 12 twips per pixel the handlers get pixel positions times 12, so a click at (10, 20)
    // arrives as (120, 240).
    layout.twipsPerPixelX = layout.twipsPerPixelY = 12;
    compose::Selection selection;
    compose::MergeSession merge;
    compose::ViewMouseHandlers handlers;
    QList<QPair<QString, QPointF>> calls;
    // Each handler records its name and the twips it received, so the test can check both which
    // feature was reached and in what order.
    auto record = [&calls](const char* what) {
        return [&calls, what](QPointF twips) { calls.append({QString::fromLatin1(what), twips}); };
    };
    handlers.firstCorner = record("first");
    handlers.secondCorner = record("second");
    handlers.placementHint = record("hint");
    handlers.dropSecondImage = record("drop");
    compose::WireViewMouse(view, layout, selection, merge, handlers);

    selection.state = ClipState::FirstCorner;
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 20)); // left clicks never count
    QVERIFY(calls.isEmpty());
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(10, 20));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].first, QStringLiteral("first"));
    QCOMPARE(calls[0].second, QPointF(120, 240));

    calls.clear();
    // The selection is still at FirstCorner, yet the Placing merge now takes every press, move and
    // release. So a left press gives hint (36, 48), the move gives hint (60, 72), and the release
    // gives drop (84, 96).
    merge.state = MergeState::Placing;
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(3, 4));
    QTest::mouseMove(&view, QPoint(5, 6));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(7, 8));
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0], qMakePair(QStringLiteral("hint"), QPointF(36, 48)));
    QCOMPARE(calls[1], qMakePair(QStringLiteral("hint"), QPointF(60, 72)));
    QCOMPARE(calls[2], qMakePair(QStringLiteral("drop"), QPointF(84, 96)));
}

QTEST_MAIN(TestViewMouse)
#include "tst_view_mouse.moc"
