/*
 * Keeps a widget's drawing in an off-screen image the size of its inside. drawBox paints into that
 * image and paintEvent copies it back inside a one-pixel black frame. fit() runs before every
 * draw, paint and resize, so the image matches the widget's current size, and a resize keeps what
 * was drawn.
 */
#include "swatch.h"

#include <QPainter>

namespace shadechart {

namespace {
constexpr int border = 1;
}

Swatch::Swatch(QWidget* parent) : QWidget(parent) {}

void Swatch::drawBox(const QRect& pixels, const QColor& colour) {
    fit();
    if (keptDrawing.isNull()) return;
    {
        QPainter painter(&keptDrawing);
        painter.fillRect(pixels, colour);
    }
    update();
}

QColor Swatch::colour() const {
    // When the box is two pixels or less in either direction, it has no inside and this returns an
    // invalid colour.
    if (keptDrawing.isNull()) return {};
    // For example, a 40x20 inside is sampled at pixel (20, 10).
    return keptDrawing.pixelColor(keptDrawing.width() / 2, keptDrawing.height() / 2);
}

void Swatch::paintEvent(QPaintEvent*) {
    fit();
    QPainter painter(this);
    painter.drawImage(border, border, keptDrawing);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Swatch::resizeEvent(QResizeEvent*) {
    fit();
}

void Swatch::fit() {
    const QSize inside = size() - QSize(2 * border, 2 * border);
    if (inside == keptDrawing.size()) return;
    if (inside.isEmpty()) {
        keptDrawing = QImage();
        return;
    }
    // A new box starts in the button-face colour; a resized one keeps its drawing.
    QImage resized(inside, QImage::Format_RGB32);
    // When the box grows, the new area shows the button colour. When it shrinks, the old drawing
    // is cut at the right and bottom.
    resized.fill(palette().color(QPalette::Button));
    if (!keptDrawing.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, keptDrawing);
    }
    keptDrawing = resized;
}

} // namespace shadechart
