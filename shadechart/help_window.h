#pragma once

#include "platform/twips.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace shadechart {

// The help window Form3, "Aide": the French help text in a scrolling text box the user may also
// type in (nothing is kept), and the button "OK" that closes it. A window of its own, deleted when
// closed.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const platform::Twips& twips, QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace shadechart
