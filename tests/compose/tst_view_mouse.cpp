// The mouse dispatch of the image view: which feature a press, a move or a release goes to, in
// the order of the checks, and the position it receives in twips of the view.
#include "../support/window_fixture.h"

#include "compose/view_mouse.h"
#include "shell/controls.h"

using compose::ViewMouseAction;
using fixture::Window;

Q_DECLARE_METATYPE(ViewMouseAction)

class TestViewMouse : public QObject {
    Q_OBJECT
private slots:
    void pressAction_data();
    void pressAction();
    void moveAndRelease();
    void handlersReceiveTwips();
};

void TestViewMouse::pressAction_data() {
    QTest::addColumn<int>("mergeState");
    QTest::addColumn<int>("clipState");
    QTest::addColumn<int>("button");
    QTest::addColumn<ViewMouseAction>("action");
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const int middle = Qt::MiddleButton;
    QTest::newRow("placing: any button") << -1 << 2 << left << ViewMouseAction::PlacementHint;
    QTest::newRow("placing: right") << -1 << 0 << right << ViewMouseAction::PlacementHint;
    QTest::newRow("idle") << 0 << 0 << right << ViewMouseAction::None;
    QTest::newRow("second picture loaded, idle") << 1 << 0 << right << ViewMouseAction::None;
    QTest::newRow("negative clip state") << 0 << -3 << right << ViewMouseAction::None;
    QTest::newRow("first corner") << 0 << 1 << right << ViewMouseAction::FirstCorner;
    QTest::newRow("first corner, left") << 0 << 1 << left << ViewMouseAction::None;
    QTest::newRow("second corner") << 0 << 2 << right << ViewMouseAction::SecondCorner;
    QTest::newRow("second corner, middle") << 0 << 2 << middle << ViewMouseAction::None;
    QTest::newRow("insertion") << 0 << 3 << right << ViewMouseAction::InsertClip;
    QTest::newRow("insertion, left") << 0 << 3 << left << ViewMouseAction::None;
    QTest::newRow("other positive state") << 0 << 7 << right << ViewMouseAction::FirstCorner;
    QTest::newRow("merge loaded, clip pending") << 1 << 2 << right << ViewMouseAction::SecondCorner;
}

void TestViewMouse::pressAction() {
    QFETCH(int, mergeState);
    QFETCH(int, clipState);
    QFETCH(int, button);
    QFETCH(ViewMouseAction, action);
    XXX_MainWindowState state;
    state.mergeState = qint16(mergeState);
    state.clipState = qint16(clipState);
    QCOMPARE(compose::PressAction(state, Qt::MouseButton(button)), action);
}

void TestViewMouse::moveAndRelease() {
    XXX_MainWindowState state;
    state.clipState = 1;
    QCOMPARE(compose::MoveAction(state), ViewMouseAction::None);
    QCOMPARE(compose::ReleaseAction(state), ViewMouseAction::None);
    state.mergeState = -1;
    QCOMPARE(compose::MoveAction(state), ViewMouseAction::PlacementHint);
    QCOMPARE(compose::ReleaseAction(state), ViewMouseAction::DropSecondImage);
}

void TestViewMouse::handlersReceiveTwips() {
    Window w(fixture::screen(1280, 1024, 12)); // 120 dpi: twips differ from pixels
    shell::Form1& f = *w;
    f.show();
    QVERIFY(w.openPicture(fixture::pattern(200, 150)));
    QList<QPair<QString, QPointF>> calls;
    auto record = [&calls](const char* what) {
        return [&calls, what](shell::Form1&, QPointF twips) {
            calls.append({QString::fromLatin1(what), twips});
        };
    };
    compose::ViewMouseHandlers& handlers = compose::ViewMouseHandlersOf(f);
    handlers.firstCorner = record("first");
    handlers.secondCorner = record("second");
    handlers.placementHint = record("hint");
    handlers.dropSecondImage = record("drop");

    fixture::compose(f).selection.state = compose::ClipState::FirstCorner;
    QTest::mouseClick(f.Image1, Qt::LeftButton, {}, QPoint(10, 20)); // left clicks never count
    QVERIFY(calls.isEmpty());
    QTest::mouseClick(f.Image1, Qt::RightButton, {}, QPoint(10, 20));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].first, QStringLiteral("first"));
    QCOMPARE(calls[0].second, QPointF(120, 240));

    calls.clear();
    fixture::compose(f).mergePanel.session.state = compose::MergeState::Placing;
    QTest::mousePress(f.Image1, Qt::LeftButton, {}, QPoint(3, 4));
    QTest::mouseMove(f.Image1, QPoint(5, 6));
    QTest::mouseRelease(f.Image1, Qt::LeftButton, {}, QPoint(7, 8));
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0], qMakePair(QStringLiteral("hint"), QPointF(36, 48)));
    QCOMPARE(calls[1], qMakePair(QStringLiteral("hint"), QPointF(60, 72)));
    QCOMPARE(calls[2], qMakePair(QStringLiteral("drop"), QPointF(84, 96)));
}

QTEST_MAIN(TestViewMouse)
#include "tst_view_mouse.moc"
