#pragma once

#include <QColor>
#include <QImage>
#include <QObject>

namespace platform {

// An off-screen picture buffer (Picture1, Picture2, Picture5): it holds a picture at full size,
// may size itself to each picture it receives, keeps what is drawn on it, and is never shown.
// It is a QObject child of its window so that it carries its control name.
class PictureBuffer : public QObject {
    Q_OBJECT
public:
    explicit PictureBuffer(const QString& name, QObject* parent = nullptr);

    // The picture; drawing on it (QPainter on image()) changes this buffer only.
    QImage& image() { return picture; }
    const QImage& image() const { return picture; }

    // Loads a file as a picture; false, and the buffer unchanged, when it cannot be read.
    bool loadFile(const QString& path);
    // Takes a picture (shared until either side is drawn on).
    void setImage(const QImage& image);

    bool autoSize = false;   // sizes itself to each picture it receives
    bool autoRedraw = false; // keeps what is drawn on it
    bool visible = true;     // never on screen; the flag is the control's state only
    QColor background{255, 255, 255};

private:
    QImage picture;
};

} // namespace platform
