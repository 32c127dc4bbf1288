#pragma once

// What the suites of long steps share: a window shown with a picture opened through its menu,
// items chosen as a user chooses them (Qt closes the menus before the item runs), and the
// window's pixels as the screen shows them.

#include "../support/menu_driver.h"

#include "../support/window_fixture.h"

#include "shell/controls.h"

#include <QMenuBar>
#include <QScreen>

namespace busy {

// The menus that lead to an item from the menu bar, the first one on the bar. (A menu of the bar
// also sits in the bar's overflow menu once the bar was too narrow for it; that one is not on
// the way.)
inline QList<QMenu*> pathFromBar(shell::MainWindow& form, QAction* item) {
    QList<QMenu*> path = shell::MenuPath(item);
    while (!path.isEmpty() && !form.menuBar()->actions().contains(path.first()->menuAction()))
        path.removeFirst();
    return path;
}

// The menus on the way to an item opened as a user opens them with the keyboard: the menu bar
// opens the first, each menu the next. The item is made the current one of the last.
inline void openMenusTo(shell::MainWindow& form, QAction* item) {
    const QList<QMenu*> path = pathFromBar(form, item);
    QVERIFY(!path.isEmpty());
    form.menuBar()->setActiveAction(path.first()->menuAction());
    for (qsizetype i = 1; i < path.size(); ++i)
        path[i - 1]->setActiveAction(path[i]->menuAction());
    for (QMenu* menu : path)
        QVERIFY2(menu->isVisible(), qPrintable(menu->objectName()));
    path.last()->setActiveAction(item);
}

// Return on the item of the menus openMenusTo opened: Qt closes them all, then the item runs.
inline void pressReturn(shell::MainWindow& form, QAction* item) {
    const QList<QMenu*> path = pathFromBar(form, item);
    QVERIFY(!path.isEmpty());
    QTest::keyClick(path.last(), Qt::Key_Return);
}

inline void chooseAsUser(shell::MainWindow& form, QAction* item) {
    openMenusTo(form, item);
    pressReturn(form, item);
}

// A picture that is a single colour, so that what lies on it can be told from it.
inline QImage solid(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(colour);
    return picture;
}

// How many pixels of the area have the colour.
inline int pixelsOf(const QImage& image, const QRegion& area, QColor colour) {
    int count = 0;
    for (const QRect& rect : area)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.valid(x, y) && QColor(image.pixel(x, y)) == colour) ++count;
    return count;
}

// The window shown with a picture opened through its menu, every pending paint done.
inline void showWithPicture(fixture::Window& w, const QImage& picture) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    const QString path = w.appDir.filePath(QStringLiteral("photo.bmp"));
    QVERIFY(picture.save(path, "BMP"));
    driver::openThroughMenu(*w, path);
    QVERIFY(w->Text1->text().startsWith(path));
    QTest::qWait(50);
}

} // namespace busy
