#pragma once

// The print-progress window Form2, " Print": a notice that printing is under way, which stays
// until its "OK" (Command1) closes and unloads it, or the main window closes.

#include "platform/twips.h"

#include <QWidget>

class QFontMetrics;
class QLabel;
class QPushButton;

namespace output {

// Form2.
class PrintProgressWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own over `parent`, deleted when closed.
    PrintProgressWindow(const platform::Twips& twips, QWidget* parent);

    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
};

// Label1's text: 41 blanks, "Impression en cours", 12 blanks, "Soyez Patient".
QString PrintProgressText();

// The lines Label1 shows its text on, `width` pixels wide in that font: broken at word
// boundaries, never inside a word. A run of blanks that reaches the end of a line fills it and the
// rest of the run vanishes at the break; blanks before a word that goes to the next line vanish
// too. So the notice's leading blanks fill the first line, and "Impression en cours" and "Soyez
// Patient" each stand whole on a line of their own.
QStringList NoticeLines(const QString& text, const QFontMetrics& metrics, int width);

// Shows the main window's one print-progress window, modeless: loaded and centred on the screen
// (not its work area: (screen - window) / 2 in twips) when there is none, brought forward when it
// is shown already. Shut-down closes it with every other window of the main window.
PrintProgressWindow& ShowPrintProgress(QWidget& mainWindow, const platform::Twips& twips);

} // namespace output
