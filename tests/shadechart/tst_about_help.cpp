// The about and help windows: their looks, opening without blocking ShadeChartWindow, one window
// each, the help text, and the program running until its last window closes.
#include "../support/accessible_window.h"
#include "quelbrin_fixture.h"

#include "platform/twips.h"
#include "shadechart/about_window.h"
#include "shadechart/help_text.h"
#include "shadechart/help_window.h"

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace quelbrin_test;

namespace {

// QFontInfo reports the family the system actually matched, not the one asked for, so this passes
// only when one of these three serif families is installed and chosen.
bool isInstalledSerif(const QFont& font) {
    const QString family = QFontInfo(font).family();
    return family == "MS Serif" || family == "Liberation Serif" || family == "DejaVu Serif";
}

// The expected position is the screen's top-left plus half the spare room on each axis, rounded
// half to even. For example, a 159-pixel-wide window on a 1280-pixel screen leaves 1121 pixels,
// and 560.5 rounds to 560.
void verifyCentred(const QWidget& window) {
    const QRect screen = window.screen()->geometry();
    const int x = int(platform::roundHalfEven((screen.width() - window.width()) / 2.0));
    const int y = int(platform::roundHalfEven((screen.height() - window.height()) / 2.0));
    QCOMPARE(window.pos(), screen.topLeft() + QPoint(x, y));
}

} // namespace

class AboutAndHelp : public QObject {
    Q_OBJECT
private slots:
    void aboutWindow();
    void helpWindow();
    void helpTextFollowsTheOutline();
    void typedTextIsNotKept();
    void programEndsWithItsLastWindow();
};

// The fixture's default 15 twips per pixel turns the design sizes into pixels: 2385 / 15 = 159 and
// 2265 / 15 = 151.
void AboutAndHelp::aboutWindow() {
    Window w;
    w.form->show();
    w.form->Command(3)->click();
    // A QPointer clears itself when its window is deleted, which the QTRY_VERIFY further down
    // waits for.
    QPointer<shadechart::AboutWindow> about = w.form->OpenAbout();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QString(" A propos"));
    support::verifyAccessibleWindow(about);
    QCOMPARE(about->size(), QSize(159, 151)); // 2385 x 2265 twips
    QVERIFY(isInstalledSerif(about->font()));
    QVERIFY(about->font().bold());
    QCOMPARE(about->font().pointSizeF(), 8.25);
    QCOMPARE(about->Command1->text(), QString("O K"));
    QCOMPARE(about->Command1->geometry(), QRect(32, 104, 97, 33));
    QCOMPARE(about->Command1->font().pointSizeF(), 12.0);
    QVERIFY(about->Command1->font().bold());
    verifyCentred(*about);
    // Not modal: ShadeChartWindow goes on working beside it.
    QCOMPARE(about->windowModality(), Qt::NonModal);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    w.form->Slider(1)->setValue(5);
    QCOMPARE(w.form->Label(1)->text(), QString("5"));
    // A second click brings the same window forward.
    w.form->Command(3)->click();
    QCOMPARE(w.form->OpenAbout(), about.data());
    // No AboutWindow sits among the form's children, so the about window is a separate top-level
    // window and not part of the form's object tree.
    QCOMPARE(w.form->findChildren<shadechart::AboutWindow*>().size(), 0);

    // Closing only schedules the deletion, so QTRY_VERIFY keeps the event loop turning until the
    // pointer goes null.
    about->Command1->click();
    QVERIFY(!about->isVisible());
    QTRY_VERIFY(!about); // deleted once closed
    // Once the old window is gone, the same button makes a fresh one rather than returning a
    // dangling pointer.
    w.form->Command(3)->click();
    QVERIFY(w.form->OpenAbout());
    QVERIFY(w.form->OpenAbout()->isVisible());
}

void AboutAndHelp::helpWindow() {
    Window w;
    w.form->show();
    w.form->Command(4)->click();
    QPointer<shadechart::HelpWindow> help = w.form->OpenHelp();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QString("Aide"));
    support::verifyAccessibleWindow(help);
    // At 15 twips per pixel, 6600 / 15 = 440 and 5370 / 15 = 358.
    QCOMPARE(help->size(), QSize(440, 358)); // 6600 x 5370 twips
    verifyCentred(*help);
    QCOMPARE(help->windowModality(), Qt::NonModal);

    QPlainTextEdit* text = help->Text1;
    QCOMPARE(text->objectName(), QString("Text1"));
    QCOMPARE(text->accessibleName(), QString("Text1"));
    QCOMPARE(text->geometry(), QRect(8, 8, 425, 313));
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 224, 192));
    QCOMPARE(text->palette().color(QPalette::Text), QColor(0, 64, 0));
    QVERIFY(isInstalledSerif(text->font()));
    QVERIFY(text->font().bold());
    QCOMPARE(text->font().pointSizeF(), 8.25);
    // The box accepts typing; typedTextIsNotKept checks that edits vanish with the window.
    QVERIFY(!text->isReadOnly());
    // The box separates lines with '\n', so its text is compared with the joined lines rather than
    // with HelpText(), whose lines end in CR LF.
    QCOMPARE(text->toPlainText(), shadechart::HelpLines().join('\n'));
    // The text is longer than the box: the user scrolls it.
    QVERIFY(text->verticalScrollBar()->maximum() > 0);

    QCOMPARE(help->Command1->text(), QString("OK"));
    QCOMPARE(help->Command1->geometry(), QRect(152, 328, 121, 25));
    QCOMPARE(help->Command1->font().pointSizeF(), 9.75);
    QVERIFY(help->Command1->font().bold());

    w.form->Command(4)->click();
    QCOMPARE(w.form->OpenHelp(), help.data());
    help->Command1->click();
    QTRY_VERIFY(!help);
}

void AboutAndHelp::helpTextFollowsTheOutline() {
    const QStringList lines = shadechart::HelpLines();
    const QString text = shadechart::HelpText();
    // About 42 lines and 3222 characters, every line ended by CR LF.
    QVERIFY2(lines.size() >= 40 && lines.size() <= 46, qPrintable(QString::number(lines.size())));
    QVERIFY2(text.size() > 2900 && text.size() < 3500, qPrintable(QString::number(text.size())));
    // Together with endsWith, the CR LF count equal to the line count means every line, the last
    // included, is ended exactly once.
    QCOMPARE(text.count("\r\n"), lines.size());
    QVERIFY(text.endsWith("\r\n"));
    int spacers = 0;
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 82, qPrintable(line));
        // A spacer is a line holding only blanks, not an empty one.
        if (!line.isEmpty() && line.trimmed().isEmpty()) ++spacers;
    }
    QVERIFY(spacers >= 2);

    // The parts in their order.
    const QStringList marks = {
        "nuancier",
        "curseurs",
        "rouge, le vert et le bleu",
        "La procédure à suivre pour utiliser ce programme est la suivante:",
        "1°)-Initialiser les couleurs extrêmes au moyen des deux jeux de curseurs.",
        "noir",
        "blanc",
        "gris",
        "2°)-Une fois les valeurs extrêmes initialisées, cliquer le bouton",
        "\"Créer Palette\"",
        "presse-papiers",
        "pipette",
        "nuances.bmp",
        "JASC",
        "palette.pal",
        "Paint Shop Pro",
        "signaler",
        "lumbrado@example.org",
    };
    // Each search starts just past the previous mark, so the marks must appear in this order
    // without overlapping. The first mark out of place is the one the failure names.
    qsizetype at = 0;
    for (const QString& mark : marks) {
        const qsizetype found = text.indexOf(mark, at);
        QVERIFY2(found >= 0, qPrintable(mark));
        at = found + mark.size();
    }
    // The two numbered steps must stand as whole lines, not only somewhere inside the text.
    QVERIFY(lines.contains(
        "1°)-Initialiser les couleurs extrêmes au moyen des deux jeux de curseurs."));
    QVERIFY(lines.contains("2°)-Une fois les valeurs extrêmes initialisées, cliquer le bouton"));
}

void AboutAndHelp::typedTextIsNotKept() {
    Window w;
    w.form->Command(4)->click();
    QPointer<shadechart::HelpWindow> help = w.form->OpenHelp();
    help->Text1->moveCursor(QTextCursor::Start);
    QTest::keyClicks(help->Text1, "note ");
    QVERIFY(help->Text1->toPlainText().startsWith("note "));
    help->Command1->click();
    QTRY_VERIFY(!help);
    w.form->Command(4)->click();
    // The reopened window is newly built, so the text typed into the deleted one is gone.
    QCOMPARE(w.form->OpenHelp()->Text1->toPlainText(), shadechart::HelpLines().join('\n'));
}

// The zero-delay timer runs only once exec() has started the event loop. It opens the about window
// and presses Quitter; 100 ms later it notes that the form is hidden and closes the about window.
// The flag starts true, so it stays true if lastWindowClosed never fires.
void AboutAndHelp::programEndsWithItsLastWindow() {
    Window w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    bool aboutOpenWhenLastClosed = true;
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [&] {
        aboutOpenWhenLastClosed = w.form->OpenAbout() && w.form->OpenAbout()->isVisible();
    });
    bool ranAfterQuitter = false;
    QTimer::singleShot(0, this, [&] {
        w.form->Command(3)->click(); // "A Propos"
        w.form->Command(2)->click(); // "Quitter"
        QTimer::singleShot(100, this, [&] {
            ranAfterQuitter = !w.form->isVisible();
            w.form->OpenAbout()->Command1->click(); // "O K": the last window closes
        });
    });
    // If nothing quits the loop, exec() returns 2 after ten seconds instead of the 0 of a normal
    // end.
    QTimer::singleShot(10000, this, [] { QCoreApplication::exit(2); }); // never wait forever
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY2(ranAfterQuitter, "the open about window kept the program running");
    QVERIFY(!aboutOpenWhenLastClosed);
}

QTEST_MAIN(AboutAndHelp)
#include "tst_about_help.moc"
