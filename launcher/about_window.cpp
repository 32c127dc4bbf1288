/*
 * Builds the fixed-size, application-modal about dialog from twip measurements and draws a growing
 * list of coloured text lines on it. Each activation appends three lines to written and schedules
 * a repaint, and paintEvent then draws the whole list from the window's top edge down.
 * ShowAboutWindow creates, shows and activates the window. WA_DeleteOnClose frees it when OK
 * closes it.
 */
#include "about_window.h"

#include "platform/accessible_window.h"
#include "platform/fonts.h"
#include "platform/twips_placement.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace launcher {

AboutWindow::AboutWindow(const platform::Twips& twips, QWidget* parent)
    : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Au Sujet de..."));
    platform::MakeAccessibleWindow(*this);
    setFont(platform::sansFont(9.75, true));
    platform::sizeInTwips(*this, twips, 2850, 1485);
    // Freezes the size the twip measurement gave, so the window cannot be resized.
    setFixedSize(size());

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(platform::sansFont(12, true));
    platform::placeInTwips(*Command1, twips, 840, 960, 1212, 372);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    // At 2790, 2070 twips from the screen's top-left corner.
    const QScreen* on = parent != nullptr ? parent->screen() : screen();
    // With no screen known, the offset is measured from (0, 0).
    const QPoint origin = on != nullptr ? on->geometry().topLeft() : QPoint();
    move(origin + QPoint(twips.toPixelsX(2790), twips.toPixelsY(2070)));
}

QString AboutWindow::notice() {
    return QStringLiteral("  Lumbrado, logiciel libre");
}

void AboutWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange also arrives on deactivation, so only becoming active appends. The list is
    // never cleared, so each return to the window adds three more lines.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    written.append({QString(), palette().color(QPalette::WindowText)});
    written.append({notice(), QColor(0, 0, 128)});
    written.append({QStringLiteral("       Consultez Lisez-Moi"), QColor(128, 0, 0)});
    update();
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    int baseline = metrics.ascent();
    for (const Line& line : written) {
        // With ascent 12, line spacing 15 and height 100, line tops run 0, 15 and so on, and the
        // eighth line (top 105) ends the loop. A line whose top is inside but whose body crosses
        // the bottom edge is still drawn, clipped.
        if (baseline - metrics.ascent() > height()) break; // the rest lies below the surface
        painter.setPen(line.colour);
        painter.drawText(0, baseline, line.text);
        baseline += metrics.lineSpacing();
    }
}

AboutWindow* ShowAboutWindow(QWidget& mainWindow, const platform::Twips& twips) {
    auto* about = new AboutWindow(twips, &mainWindow);
    about->show();
    about->raise();
    about->activateWindow();
    return about;
}

} // namespace launcher
