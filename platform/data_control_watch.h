#pragma once

// The clipboard of a Wayland desktop watched without the keyboard focus. A Wayland compositor
// delivers the clipboard to the program that has the focus only; those that offer the
// data-control protocol (wlroots compositors such as sway, KDE Plasma's KWin) let a program
// watch it from the background. wl-clipboard's `wl-paste --watch` speaks that protocol; it runs
// here as a helper process for as long as a watch runs, and hands over every picture put on the
// clipboard through a file of the private temporary folder. Qt's clipboard serves everything else.

#include <QImage>
#include <QObject>
#include <QProcess>
#include <QString>

namespace platform {

// This program runs in a Wayland session (natively or through XWayland): WAYLAND_DISPLAY is set.
bool InWaylandSession();

class DataControlWatch : public QObject {
    Q_OBJECT
public:
    explicit DataControlWatch(QObject* parent = nullptr);
    ~DataControlWatch() override;

    // Starts watching when this is a Wayland session and wl-paste is installed; a picture that is
    // on the clipboard already is not delivered. False when it cannot watch (no Wayland session,
    // no wl-paste). A compositor without the protocol ends the helper at once: failed().
    bool start();
    void stop();

    // The helper ended without being stopped since start(); the watch now sees the clipboard
    // through Qt only, which a Wayland desktop serves when the window has the focus back.
    bool failed() const { return helperFailed; }

signals:
    // A picture was put on the clipboard since start(), decoded.
    void pictureDelivered(const QImage& picture);

private:
    void readLines();
    void helperEnded();

    QProcess helper;
    QString deliveryPath;
    bool skipFirst = false; // the picture on the clipboard at start() comes first: not taken
    bool stopping = false;
    bool helperFailed = false;
};

} // namespace platform
