/*
 * Builds the help window Form3: a fixed twips size, then a scrolling text box in its own colours
 * holding the help lines, then an OK button that closes the window. It centres the window on its
 * screen last, since centring reads the size set first.
 */
#include "form3.h"

#include "help_text.h"
#include "serif_font.h"
#include "window_placement.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace shadechart {

Form3::Form3(const Twips& twips, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Aide"));
    SizeInTwips(*this, twips, 6600, 5370);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Text1"));
    Text1->setFont(msSerifFont(8.25));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = Text1->palette();
    colours.setColor(QPalette::Base, QColor(255, 224, 192));
    colours.setColor(QPalette::Text, QColor(0, 64, 0));
    Text1->setPalette(colours);
    // The text box breaks lines with its own line feeds; tabs keep the width of four blanks.
    Text1->setTabStopDistance(4 * Text1->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    // The lines are joined with bare line feeds here, unlike the CR LF endings of HelpText.
    Text1->setPlainText(HelpLines().join(QLatin1Char('\n')));
    // The text box runs down from 120 to 4815 twips, which keeps it clear of the button starting
    // at 4920.
    PlaceInTwips(*Text1, twips, 120, 120, 6375, 4695);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(msSerifFont(9.75));
    PlaceInTwips(*Command1, twips, 2280, 4920, 1815, 375);
    // Closing deletes the window, because WA_DeleteOnClose is set.
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    CentreOnScreen(*this, twips);
}

} // namespace shadechart
