#include "print_progress.h"

#include "platform/fonts.h"
#include "platform/twips_placement.h"
#include "shell/main_window.h"

#include <QLabel>
#include <QPushButton>

namespace output {

namespace {

constexpr double formWidth = 3015;
constexpr double formHeight = 1725;

void fill(QWidget& widget, const QColor& background) {
    widget.setAutoFillBackground(true);
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, background);
    widget.setPalette(p);
}

} // namespace

QString PrintProgressText() {
    return QString(41, QLatin1Char(' ')) + QStringLiteral("Impression en cours") +
           QString(12, QLatin1Char(' ')) + QStringLiteral("Soyez Patient");
}

Form2::Form2(const platform::Twips& twips, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Print"));
    setFont(platform::serifFont(12, true));
    fill(*this, QColor(0, 255, 255));
    platform::sizeInTwips(*this, twips, formWidth, formHeight);

    Label1 = new QLabel(PrintProgressText(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fill(*Label1, QColor(255, 255, 0));
    QPalette text = Label1->palette();
    text.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(text);
    platform::placeInTwips(*Label1, twips, 120, 120, 2772, 1092);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    platform::placeInTwips(*Command1, twips, 960, 1320, 972, 372);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

Form2& ShowPrintProgress(shell::Form1& form) {
    // A closed Form2 is hidden until its deletion: only a shown one is brought forward.
    Form2* window = nullptr;
    for (Form2* shown : form.findChildren<Form2*>(QString(), Qt::FindDirectChildrenOnly))
        if (!shown->isHidden()) window = shown;
    if (window == nullptr) {
        const platform::Twips twips = form.twips();
        window = new Form2(twips, &form);
        window->move(twips.toPixelsX((form.windowWidthTwips - formWidth) / 2),
                     twips.toPixelsY((form.windowHeightTwips - formHeight) / 2));
        form.companionWindows.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
        form.companionWindows.append(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

} // namespace output
