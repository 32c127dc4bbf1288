#pragma once

// A top-level window as the accessibility layer, and so a screen reader or a GUI test driving the
// desktop, meets it: a window or a dialog whose name is its caption.

#include <QAccessible>
#include <QWidget>
#include <QtTest>

namespace support {

// Records a failure of the running test when the window is not such a window.
inline void verifyAccessibleWindow(QWidget* window) {
    QVERIFY(window != nullptr && window->isWindow());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    QVERIFY(accessible != nullptr);
    QVERIFY2(accessible->role() == QAccessible::Window || accessible->role() == QAccessible::Dialog,
             qPrintable(QStringLiteral("role %1").arg(int(accessible->role()))));
    QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
}

} // namespace support
