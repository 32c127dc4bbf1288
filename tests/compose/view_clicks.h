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
inline void click(shell::Form1& form, QPointF at, Qt::MouseButton button = Qt::RightButton) {
    QWidget* view = form.Image1;
    const QPointF global = view->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
}

inline void rightClick(shell::Form1& form, QPointF at) {
    click(form, at, Qt::RightButton);
}

// The texts the status line showed, each with the colour it had when it was set.
struct StatusRecord {
    QList<QPair<QString, QColor>> shown;
    QMetaObject::Connection connection;
    explicit StatusRecord(shell::Form1& form) {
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
inline bool defaultPointer(const shell::Form1& form) {
    return form.cursor().shape() == Qt::ArrowCursor;
}

} // namespace clicks
