#pragma once

// The about window of lumbrado, Form3, "Au Sujet de...": modal over every window of the program,
// with the button "OK" (Command1) that closes it. Each time it becomes the active window it
// writes three lines on its own surface, below those it wrote before: an empty line, the notice
// in dark blue and "       Consultez Lisez-Moi" in dark red. Lines below its bottom edge are
// written out of sight, as on paper that ends.

#include "platform/twips.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

namespace launcher {

// Form3.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(const platform::Twips& twips, QWidget* parent = nullptr);

    struct Line {
        QString text;
        QColor colour;
    };
    // Every line written so far, from the top.
    const QList<Line>& lines() const { return written; }

    QPushButton* Command1 = nullptr;

    // The notice line (it begins with two blanks).
    static QString notice();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Line> written;
};

// The Click of "Au Sujet de..." (about): shows a new about window over the main window, modal;
// the window is deleted when it closes. Returns it.
AboutWindow* ShowAboutWindow(QWidget& mainWindow, const platform::Twips& twips);

} // namespace launcher
