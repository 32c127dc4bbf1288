#pragma once

// Pictures on the desktop's system clipboard, shared with every other program. "An image is
// there" when the clipboard offers a picture in any image type this program can read
// (image/png, image/bmp, image/jpeg, image/tiff and the others of Qt's readers), whether this
// program put it there or another one did. A text, or nothing, is no image.

#include "data_control_watch.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

namespace platform {

// The clipboard offers a picture in a type this program reads.
bool ClipboardHasImage();

// The clipboard's picture, decoded; a null image when it offers none or the data cannot be
// decoded (another program that stops serving its data half-way, a corrupt file).
QImage ClipboardImage();

// Puts a picture on the clipboard, replacing what it held. Other programs can paste it as
// image/png or image/bmp (and the other image types Qt writes); it is encoded only when one of
// them asks for it.
void PutClipboardImage(const QImage& picture);

// Empties the clipboard, whichever program held it.
void ClearClipboard();

// A moment in the clipboard's history. A watch takes a mark when it starts and then takes only
// what was put on the clipboard after it: a picture that was already there (one the user copied
// in another program, say) is neither taken nor thrown away. Changes are those the window system
// reports (on X11 a new owner of the clipboard, through XFixes; this program's own changes too).
class ClipboardMark {
public:
    // Remembers the current moment.
    void set();
    // Something was put on the clipboard (or it was emptied) since set().
    bool changedSince() const;

private:
    quint64 seen = 0;
};

// A watch for a picture another program hands back through the clipboard: every 500 ms while it
// runs, it ticks when a picture has been put on the clipboard since it started (whatever was
// there before is neither taken nor thrown away). Whoever owns it takes the picture and stops it.
// On a Wayland desktop, whose clipboard reaches only the program with the focus, a helper watches
// it through the compositor's data-control protocol as well, and the watch ticks as soon as the
// helper delivers a picture; where the compositor has no such protocol, the picture is seen when
// the window has the focus again (waitsForFocus()).
class ClipboardWatch : public QObject {
    Q_OBJECT
public:
    explicit ClipboardWatch(const QString& name, QObject* parent = nullptr);
    // Marks the moment and starts ticking.
    void start();
    // How often it looks: 500 ms unless changed (a test looks more often).
    void setInterval(int milliseconds) { timer.setInterval(milliseconds); }
    void stop();
    bool isActive() const;
    // Looks now, as each tick looks.
    void check();
    // The picture found: the one the helper delivered, else the clipboard's.
    QImage picture() const;
    // A Wayland desktop lets this watch see the clipboard only while the window has the focus.
    bool waitsForFocus() const;
signals:
    // A picture put on the clipboard since start() is there (a tick that finds none is silent).
    void pictureArrived();

private:
    QTimer timer;
    ClipboardMark mark;
    DataControlWatch background;
    QImage delivered; // by the helper, since start()
    bool watchingInBackground = false;
};

} // namespace platform
