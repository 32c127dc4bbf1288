#pragma once

// Mouse clicks on the image view Image1 as the window system delivers them, at a position that
// may fall between two pixels (as on a desktop scaled by 1.5), and a record of every text the
// status line shows on the way, with its colour.

#include "shell/controls.h"
#include "shell/main_window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QtTest>

namespace clicks {

// A press and a release of the button at the position in the view's pixels.
inline void click(shell::MainWindow& form, QPointF at, Qt::MouseButton button = Qt::RightButton) {
    QWidget* view = form.Image1;
    const QPointF global = view->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
}

inline void rightClick(shell::MainWindow& form, QPointF at) {
    click(form, at, Qt::RightButton);
}

// A press, a move with the button held, and a release, each on its own.
inline void press(shell::MainWindow& form, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* view = form.Image1;
    QMouseEvent event(QEvent::MouseButtonPress, at, view->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

inline void move(shell::MainWindow& form, QPointF at, Qt::MouseButtons held = Qt::LeftButton) {
    QWidget* view = form.Image1;
    QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

inline void release(shell::MainWindow& form, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* view = form.Image1;
    QMouseEvent event(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), button, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// A drag as a user places something: press at `from`, moves on the way, release at `to`.
inline void drag(shell::MainWindow& form, QPointF from, QPointF to,
                 Qt::MouseButton button = Qt::LeftButton) {
    press(form, from, button);
    move(form, (from + to) / 2, button);
    move(form, to, button);
    release(form, to, button);
}

// The texts the status line showed, each with the colour it had when it was set.
struct StatusRecord {
    QList<QPair<QString, QColor>> shown;
    QMetaObject::Connection connection;
    explicit StatusRecord(shell::MainWindow& form) {
        shell::StatusLine* line = form.Text1;
        connection = QObject::connect(line, &QLineEdit::textChanged, line,
                                      [this, line](const QString& text) {
                                          shown.append({text, line->textColour()});
                                      });
    }
    ~StatusRecord() { QObject::disconnect(connection); }
    StatusRecord(const StatusRecord&) = delete;
    StatusRecord& operator=(const StatusRecord&) = delete;
    bool saw(const QString& text, const QColor& colour) const {
        return shown.contains(qMakePair(text, colour));
    }
};

// The window shows the default pointer (a top-level window's default is the arrow).
inline bool defaultPointer(const shell::MainWindow& form) {
    return form.cursor().shape() == Qt::ArrowCursor;
}

} // namespace clicks
