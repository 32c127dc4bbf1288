#pragma once

#include "platform/twips.h"

#include <QWidget>

class QPushButton;

namespace shadechart {

// The about window Form2, " A propos": the program's name, its ownership notice, two address lines
// and the button "O K" that closes it. A window of its own, deleted when closed.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(const platform::Twips& twips, QWidget* parent = nullptr);

    QPushButton* Command1 = nullptr;
};

} // namespace shadechart
