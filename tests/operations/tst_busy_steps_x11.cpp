// On a real X server without a compositor (Xvfb here, as on many desktops), a menu that closes
// leaves its pixels on the screen until the window under it paints that place again. When the
// item starts a long step, that paint must come before the step: the place of every menu on the
// way shows the window again while the step runs, as the X server itself reports its pixels.
#include "busy_fixture.h"

#include "shell/status_line.h"

#include <QGuiApplication>

using fixture::Window;

class TestBusyStepsX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: the offscreen platform keeps no pixels under a menu");
    }
    void init() { QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp"))); }
    void menusLeaveTheScreenBeforeTheStep_data();
    void menusLeaveTheScreenBeforeTheStep();
};

void TestBusyStepsX11::menusLeaveTheScreenBeforeTheStep_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("Image > Tourner > A Droite > 90°") << "Cadix";
    QTest::newRow("Image > Adoucir") << "Adoucir";
    QTest::newRow("Couleurs > Négatif") << "negatif";
    QTest::newRow("Couleurs > Réduction > 16") << "Seize";
}

void TestBusyStepsX11::menusLeaveTheScreenBeforeTheStep() {
    QFETCH(QString, item);
    Window w(fixture::screen(1024, 768));
    const QColor red(200, 0, 0);
    busy::showWithPicture(w, busy::solid(900, 620, red));
    QAction* action = driver::item(*w, item);
    busy::openMenusTo(*w, action);
    // The menus are on the screen, over the picture.
    QRegion menus;
    for (QMenu* menu : busy::pathFromBar(*w, action)) {
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menus |= menu->geometry();
    }
    QTest::qWait(50);
    const QRect picture(w->Image1->mapToGlobal(QPoint(0, 0)), w->Image1->size());
    const QRegion overPicture = menus & picture;
    QVERIFY(overPicture.boundingRect().width() > 100);
    QScreen* screen = w->screen();
    const auto shown = [screen] {
        return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(busy::pixelsOf(shown(), overPicture, red), 0);

    busy::pressReturn(*w, action);
    // The step is over, and no event was handled since it began: what the screen shows was put
    // there by the step itself, before its work.
    int pixels = 0;
    for (const QRect& rect : overPicture)
        pixels += rect.width() * rect.height();
    QCOMPARE(busy::pixelsOf(shown(), overPicture, red), pixels);
}

QTEST_MAIN(TestBusyStepsX11)
#include "tst_busy_steps_x11.moc"
