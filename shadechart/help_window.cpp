/*
 * Builds the help window: it is sized in twips and holds a scrolling text box with fixed colours
 * and the help lines, plus an OK button that closes it. The window is centred on its screen only
 * after its size is set, because centring reads that size.
 */
#include "help_window.h"

#include "help_text.h"
#include "platform/accessible_window.h"
#include "platform/fonts.h"
#include "platform/twips_placement.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace shadechart {

HelpWindow::HelpWindow(const platform::Twips& twips, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    // The object name is Form3, so code that looks the window up by name must use Form3.
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Aide"));
    platform::MakeAccessibleWindow(*this);
    platform::sizeInTwips(*this, twips, 6600, 5370);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Text1"));
    Text1->setFont(platform::serifFont(8.25, true));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = Text1->palette();
    colours.setColor(QPalette::Base, QColor(255, 224, 192));
    colours.setColor(QPalette::Text, QColor(0, 64, 0));
    Text1->setPalette(colours);
    // The text box breaks lines with its own line feeds; tabs keep the width of four blanks.
    Text1->setTabStopDistance(4 * Text1->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    // Bare line feeds, not the CR LF endings of HelpText.
    Text1->setPlainText(HelpLines().join(QLatin1Char('\n')));
    // The text box ends at 4815 twips, above the button's top at 4920.
    platform::placeInTwips(*Text1, twips, 120, 120, 6375, 4695);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(platform::serifFont(9.75, true));
    platform::placeInTwips(*Command1, twips, 2280, 4920, 1815, 375);
    // WA_DeleteOnClose makes the close also delete the window.
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    platform::centreOnScreen(*this, twips);
}

} // namespace shadechart
