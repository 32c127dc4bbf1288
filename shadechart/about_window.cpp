/*
 * Builds the about window: it sizes the window in twips, adds one centred label per entry of the
 * lines table, gives the title label a larger font, and adds a button that closes the window. It
 * centres the window on its screen last, because centring reads the window size that sizeInTwips
 * set.
 */
#include "about_window.h"

#include "platform/accessible_window.h"
#include "platform/fonts.h"
#include "platform/twips_placement.h"

#include <QLabel>
#include <QPushButton>

namespace shadechart {

namespace {

// One label of the window: its object name, its UTF-8 text, and its top and height in twips. All
// labels share the same left edge and width.
struct Line {
    const char* name;
    const char* text;
    double top, height;
};

// The notice and the addresses are the project's own; no person's address.
constexpr Line lines[] = {
    {"Label1", "Quelbrin", 60, 315},
    {"Label2", "© Projet Lumbrado\nGPL 3 ou ultérieure", 420, 480},
    {"Label3", "lumbrado@example.org", 960, 255},
    {"Label4", "lumbrado.example.org", 1230, 255},
};

} // namespace

AboutWindow::AboutWindow(const platform::Twips& twips, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" A propos"));
    platform::MakeAccessibleWindow(*this);
    setFont(platform::serifFont(8.25, true));
    platform::sizeInTwips(*this, twips, 2385, 2265);

    for (const Line& line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line.text), this);
        label->setObjectName(QString::fromLatin1(line.name));
        label->setAlignment(Qt::AlignCenter);
        // Each label spans 60 to 2325 twips across, which leaves 60 twips on each side of the
        // 2385-twip window.
        platform::placeInTwips(*label, twips, 60, line.top, 2265, line.height);
    }
    // Label1 is found by the object name the loop gave it, so the loop must run first. If the
    // table's first name changed, the title would keep the 8.25-point font.
    if (auto* title = findChild<QLabel*>(QStringLiteral("Label1")))
        title->setFont(platform::serifFont(12, true));

    Command1 = new QPushButton(QStringLiteral("O K"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(platform::serifFont(12, true));
    platform::placeInTwips(*Command1, twips, 480, 1560, 1455, 495);
    // Closing also deletes the window, since WA_DeleteOnClose is set above.
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    platform::centreOnScreen(*this, twips);
}

} // namespace shadechart
