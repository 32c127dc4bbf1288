#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace shadechart {

// A picture box that keeps what is drawn on it: the drawing lives in an image of the box's
// inside (the box less its one-pixel border) and is repainted from there.
class Swatch : public QWidget {
    Q_OBJECT
public:
    explicit Swatch(QWidget* parent = nullptr);

    // Draws a filled box in pixels from the inside's top-left corner; what falls outside is cut.
    void drawBox(const QRect& pixels, const QColor& colour);
    // The kept drawing.
    const QImage& surface() const { return keptDrawing; }
    // The colour at the middle of the kept drawing.
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes the kept drawing to the box's inside (size() is set before the first resize event,
    // which a hidden widget gets only when shown).
    void fit();

    QImage keptDrawing;
};

} // namespace shadechart
