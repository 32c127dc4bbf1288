// The about window of lumbrado through the "Aide" menu: its looks, modal over the program's
// windows, "OK" closing it, and the three lines it writes on its surface each time it becomes
// the active window, below the earlier ones.
#include "../support/accessible_window.h"
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "launcher/about_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QPointer>
#include <QPushButton>

using fixture::Window;
using launcher::AboutWindow;

namespace {

bool isInstalledSans(const QFont& font) {
    const QString family = QFontInfo(font).family();
    return family == "MS Sans Serif" || family == "Liberation Sans" || family == "DejaVu Sans";
}

AboutWindow* openAbout(Window& w) {
    driver::choose(w->menus.about);
    const auto found = w->findChildren<AboutWindow*>();
    return found.isEmpty() ? nullptr : found.last();
}

// Rows of the window's surface holding pixels of the colour, left and right of the button.
QList<int> rowsWith(AboutWindow& about, const QColor& colour) {
    const QImage surface = about.grab().toImage();
    const QRect button = about.Command1->geometry();
    QList<int> rows;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (!button.contains(x, y) && surface.pixelColor(x, y) == colour) {
                rows.append(y);
                break;
            }
    return rows;
}

} // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT
private slots:
    void looksAndModality();
    void linesOnEachActivation();
};

void TestAboutWindow::looksAndModality() {
    Window w;
    w->show();
    QPointer<AboutWindow> about = openAbout(w);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("Au Sujet de..."));
    support::verifyAccessibleWindow(about);
    QCOMPARE(about->size(), QSize(190, 99));  // 2850 x 1485 twips
    QCOMPARE(about->pos(), QPoint(186, 138)); // 2790, 2070 twips
    QVERIFY(isInstalledSans(about->font()));
    QVERIFY(about->font().bold());
    QCOMPARE(about->font().pointSizeF(), 9.75);
    QCOMPARE(about->Command1->text(), QStringLiteral("OK"));
    QCOMPARE(about->Command1->objectName(), QStringLiteral("Command1"));
    QCOMPARE(about->Command1->geometry(), QRect(56, 64, 81, 25)); // 840, 960; 1212 x 372
    QCOMPARE(about->Command1->font().pointSizeF(), 12.0);
    QVERIFY(about->Command1->font().bold());
    // Modal: every other window of the program waits for it.
    QCOMPARE(about->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), about.data());

    QTest::mouseClick(about->Command1, Qt::LeftButton);
    QTRY_VERIFY(about.isNull()); // closed and deleted
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestAboutWindow::linesOnEachActivation() {
    Window w;
    w->show();
    QPointer<AboutWindow> about = openAbout(w);
    QVERIFY(about);
    QTRY_VERIFY(about->isActiveWindow());
    QCOMPARE(about->lines().size(), 3);
    QVERIFY(about->lines().at(0).text.isEmpty());
    QVERIFY(about->lines().at(1).text.startsWith(QStringLiteral("  ")));
    QVERIFY(about->lines().at(1).text.trimmed().size() > 0);
    QCOMPARE(about->lines().at(1).colour, QColor(0, 0, 128));
    QCOMPARE(about->lines().at(2).text, QStringLiteral("       Consultez Lisez-Moi"));
    QCOMPARE(about->lines().at(2).colour, QColor(128, 0, 0));
    // On the surface: blue on the second line, red on the third.
    const int line = QFontMetrics(about->font()).lineSpacing();
    const QList<int> red = rowsWith(*about, QColor(128, 0, 0));
    QVERIFY(!red.isEmpty());
    QVERIFY(red.first() >= 2 * line && red.last() < 3 * line);
    const QList<int> blue = rowsWith(*about, QColor(0, 0, 128));
    QVERIFY(!blue.isEmpty());
    QVERIFY(blue.first() >= line && blue.last() < 2 * line);

    // Switching away and back writes the three lines again, below the first three.
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!about->isActiveWindow());
    QCOMPARE(about->lines().size(), 3);
    QApplication::setActiveWindow(about);
    QTRY_VERIFY(about->isActiveWindow());
    QCOMPARE(about->lines().size(), 6);
    QCOMPARE(about->lines().at(5).text, QStringLiteral("       Consultez Lisez-Moi"));
    const QList<int> redAgain = rowsWith(*about, QColor(128, 0, 0));
    QVERIFY(redAgain.last() >= 5 * line && redAgain.last() < 6 * line);
    about->close();
}

QTEST_MAIN(TestAboutWindow)
#include "tst_about_window.moc"
