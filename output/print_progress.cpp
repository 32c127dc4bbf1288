#include "print_progress.h"

#include "platform/accessible_window.h"
#include "platform/fonts.h"
#include "platform/twips_placement.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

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

// Label1 draws its text wrapped by NoticeLines; the text itself stays the whole string, which is
// what the accessibility layer reads.
class NoticeLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect area = contentsRect();
        const QFontMetrics metrics(font());
        int baseline = area.top() + metrics.ascent();
        for (const QString& line : NoticeLines(text(), metrics, area.width())) {
            painter.drawText(area.left(), baseline, line);
            baseline += metrics.lineSpacing();
        }
    }
};

} // namespace

QStringList NoticeLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    // Runs of blanks and of other characters, in turn.
    static const QRegularExpression pieces(QStringLiteral("( +|[^ ]+)"));
    for (auto it = pieces.globalMatch(text); it.hasNext();) {
        const QString piece = it.next().captured();
        if (metrics.horizontalAdvance(line + piece) <= width) {
            line += piece;
        } else if (piece.startsWith(QLatin1Char(' '))) {
            // Blanks fill the line up to its end; the rest of them vanish at the break.
            while (metrics.horizontalAdvance(line + QLatin1Char(' ')) <= width)
                line += QLatin1Char(' ');
            lines.append(line);
            line.clear();
        } else {
            // A word goes whole to the next line, and the blanks that ended this one vanish with
            // the break (blanks alone on a line keep their place).
            if (!line.trimmed().isEmpty())
                while (line.endsWith(QLatin1Char(' ')))
                    line.chop(1);
            if (!line.isEmpty()) lines.append(line);
            line = piece;
        }
    }
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

QString PrintProgressText() {
    return QString(41, QLatin1Char(' ')) + QStringLiteral("Impression en cours") +
           QString(12, QLatin1Char(' ')) + QStringLiteral("Soyez Patient");
}

PrintProgressWindow::PrintProgressWindow(const platform::Twips& twips, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Print"));
    platform::MakeAccessibleWindow(*this);
    setFont(platform::serifFont(12, true));
    fill(*this, QColor(0, 255, 255));
    platform::sizeInTwips(*this, twips, formWidth, formHeight);

    Label1 = new NoticeLabel(PrintProgressText(), this);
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

PrintProgressWindow& ShowPrintProgress(QWidget& mainWindow, const platform::Twips& twips) {
    // A closed window is hidden until its deletion: only a shown one is brought forward.
    PrintProgressWindow* window = nullptr;
    for (PrintProgressWindow* shown :
         mainWindow.findChildren<PrintProgressWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (!shown->isHidden()) window = shown;
    if (window == nullptr) {
        window = new PrintProgressWindow(twips, &mainWindow);
        platform::centreOnScreen(*window, twips);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

} // namespace output
