#pragma once

// Drives the main window's menus as a user does: every menu on the way to an item is opened (so
// its opening handler runs), the item is chosen, and the menus close again. Sliders are moved
// with the mouse-drag and keyboard signals a user's move gives.

#include "shell/main_window.h"
#include "shell/menu_keys.h"

#include <QAbstractSlider>
#include <QAction>
#include <QMenu>
#include <QSlider>
#include <QtTest>

namespace driver {

inline QAction* item(shell::MainWindow& form, const QString& name) {
    for (QAction* action : form.findChildren<QAction*>(name))
        if (action->menu() == nullptr) return action;
    return nullptr;
}

// Opens the menus down to the item, chooses it, closes the menus.
inline void choose(QAction* action) {
    const QList<QMenu*> path = shell::MenuPath(action);
    for (QMenu* menu : path)
        menu->popup(QPoint(10, 10));
    action->trigger();
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        (*it)->hide();
}

inline void choose(shell::MainWindow& form, const QString& name) {
    QAction* action = item(form, name);
    QVERIFY2(action != nullptr, qPrintable(name));
    choose(action);
}

// Opens a menu and closes it (its opening handler runs).
inline void openMenu(QMenu* menu) {
    menu->popup(QPoint(10, 10));
    menu->hide();
}

// A drag of the handle of a slider or scroll bar through the positions, as the mouse gives them,
// then release.
inline void drag(QAbstractSlider* slider, std::initializer_list<int> positions) {
    slider->setSliderDown(true);
    for (int position : positions)
        slider->setSliderPosition(position);
    slider->setSliderDown(false);
}

// "Autres" with the open dialog answering the path.
inline void openThroughMenu(shell::MainWindow& form, const QString& path) {
    form.fileDialog.script = [path](const QString&, const QString&) { return path; };
    choose(form.menus.Aut);
}

} // namespace driver
