#pragma once

// An off-screen picture buffer (Picture1): it holds a picture at full size,
// may size itself to each picture it receives, keeps what is drawn on it, and is never shown.
// It is a QObject child of its window so that it carries its control name.

#include <QColor>
#include <QImage>
#include <QObject>

namespace shell {

class PictureBuffer : public QObject {
    Q_OBJECT
public:
    explicit PictureBuffer(const QString& name, QObject* parent = nullptr);

    // The picture; drawing on it (QPainter on image()) changes this buffer only.
    QImage& image() { return picture; }
    const QImage& image() const { return picture; }

    // Takes a picture (shared until either side is drawn on).
    void setImage(const QImage& image);

    bool autoSize = false;   // sizes itself to each picture it receives
    bool autoRedraw = false; // keeps what is drawn on it
    bool visible = true;     // never on screen; the flag is the control's state only
    QColor background{255, 255, 255};

private:
    QImage picture;
};

} // namespace shell
