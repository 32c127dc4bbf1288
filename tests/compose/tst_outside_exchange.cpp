// The exchange with an outside program: its start when a menu prepares it, the clipboard watch
// that takes the program's picture into the working file, and HidePanels that ends it. The
// offscreen platform's clipboard is this process's own, which is all the watch looks at.
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "compose/outside_exchange.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

using fixture::Window;

namespace {

bool clipboardHasImage() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasImage();
}

} // namespace

class TestOutsideExchange : public QObject {
    Q_OBJECT
private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void refusedWithoutPicture();
    void programResultComesBack();
    void failedTakeIsTriedAgain();
    void hidePanelsEndsTheExchange_data();
    void hidePanelsEndsTheExchange();
};

void TestOutsideExchange::refusedWithoutPicture() {
    Window w;
    QGuiApplication::clipboard()->setImage(fixture::pattern(4, 4));
    QVERIFY(!fixture::compose(*w).exchange.begin());
    QCOMPARE(w->Text1->text(), shell::failureText);
    QVERIFY(!fixture::doc(*w).refresher().isActive());
    QVERIFY(!fixture::compose(*w).exchange.isWatching());
    QVERIFY(clipboardHasImage()); // nothing else happened
}

void TestOutsideExchange::programResultComesBack() {
    Window w;
    const QImage original = fixture::pattern(30, 20, 1);
    QVERIFY(w.openPicture(original));
    driver::choose(w->menus.Cadix);
    const QImage turned = fixture::workingPicture(*w);
    // A picture already on the clipboard is not the program's result: it is neither taken nor
    // thrown away.
    const QImage copiedBefore = fixture::pattern(5, 5, 9);
    QGuiApplication::clipboard()->setImage(copiedBefore);
    QVERIFY(fixture::compose(*w).exchange.begin());
    QVERIFY(fixture::doc(*w).refresher().isActive());
    QVERIFY(fixture::compose(*w).exchange.isWatching());
    QCOMPARE(fixture::doc(*w).undoPicture(),
             fixture::doc(*w).current()); // undo goes back to before the program

    // Nothing new on the clipboard yet: the watch waits, and the picture stays there.
    const QByteArray before = fixture::fileHash(fixture::doc(*w).workingPath());
    fixture::compose(*w).exchange.clipboardWatch().check();
    fixture::compose(*w).exchange.clipboardWatch().check();
    QVERIFY(fixture::compose(*w).exchange.isWatching());
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), before);
    QCOMPARE(fixture::same(QGuiApplication::clipboard()->image()), fixture::same(copiedBefore));

    // A text copied meanwhile is no picture: the watch goes on.
    QGuiApplication::clipboard()->setText(QStringLiteral("une note"));
    fixture::compose(*w).exchange.clipboardWatch().check();
    QVERIFY(fixture::compose(*w).exchange.isWatching());
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), before);

    // The program copies its result: the next tick writes it and the watch stops; the display
    // keeps refreshing.
    const QImage result = fixture::pattern(16, 24, 5);
    QGuiApplication::clipboard()->setImage(result);
    QTRY_VERIFY_WITH_TIMEOUT(!fixture::compose(*w).exchange.isWatching(),
                             2000); // the timer's own tick takes it
    QVERIFY(!fixture::compose(*w).exchange.isWatching());
    QVERIFY(fixture::doc(*w).refresher().isActive());
    QCOMPARE(fixture::workingPicture(*w), fixture::same(result));

    // Only one: a later picture is not taken.
    const QByteArray taken = fixture::fileHash(fixture::doc(*w).workingPath());
    QGuiApplication::clipboard()->setImage(fixture::pattern(7, 7, 4));
    QTest::qWait(700); // more than a tick
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), taken);

    // The next operation menu makes it the current picture; undo goes back to the turned one.
    driver::openMenu(w->menus.image);
    QVERIFY(!fixture::doc(*w).refresher().isActive());
    QCOMPARE(fixture::same(imaging::DIBImage(fixture::doc(*w).current())), fixture::same(result));
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w), turned);
}

void TestOutsideExchange::failedTakeIsTriedAgain() {
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(30, 20, 2)));
    QVERIFY(fixture::compose(*w).exchange.begin());
    const QImage result = fixture::pattern(40, 30, 6);
    QGuiApplication::clipboard()->setImage(result);
    const QByteArray before = fixture::fileHash(fixture::doc(*w).workingPath());
    {
        const fixture::FileSizeLimit diskFull(100);
        fixture::compose(*w).exchange.clipboardWatch().check();
    }
    QVERIFY(fixture::compose(*w).exchange.isWatching()); // silently, and the watch goes on
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), before);
    QVERIFY(w->Text1->text() != shell::failureText);
    fixture::compose(*w).exchange.clipboardWatch().check();
    QVERIFY(!fixture::compose(*w).exchange.isWatching());
    QCOMPARE(fixture::workingPicture(*w), fixture::same(result));
}

void TestOutsideExchange::hidePanelsEndsTheExchange_data() {
    QTest::addColumn<QString>("menu");
    for (const char* menu : {"Ouvrir", "Edition", "afficher", "image", "travail", "options"})
        QTest::newRow(menu) << menu;
}

void TestOutsideExchange::hidePanelsEndsTheExchange() {
    QFETCH(QString, menu);
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(30, 20, 3)));
    QVERIFY(fixture::compose(*w).exchange.begin());
    auto* opened = w->findChild<QMenu*>(menu);
    QVERIFY(opened);
    driver::openMenu(opened);
    QVERIFY(!fixture::doc(*w).refresher().isActive());
    QVERIFY(!fixture::compose(*w).exchange.isWatching());
}

QTEST_MAIN(TestOutsideExchange)
#include "tst_outside_exchange.moc"
