/*
 * Paints the frame by hand: the background, then an etched border whose top lies at half the font
 * height, then the caption drawn over a background patch that hides the border behind it.
 */
#include "frame_box.h"

#include <QPainter>

namespace shadechart {

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Window);
    painter.fillRect(rect(), background);

    const QFontMetrics metrics(font());
    // With a 16-pixel font height, for example, the border's top lies at y 8, through the
    // caption's middle.
    const int line = metrics.height() / 2;
    const QRect border = rect().adjusted(0, line, -2, -2);
    painter.setPen(background.darker(160));
    painter.drawRect(border);
    painter.setPen(background.lighter(160));
    painter.drawRect(border.translated(1, 1));

    if (title().isEmpty()) return;
    const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, background);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

} // namespace shadechart
