#pragma once

// The status operations: every command reports progress and failure through these, on the
// window's one-line status line Text1; none shows a dialog box. The status line is in the failure
// state while its whole text is failureText, and most commands then refuse to run.

#include <QColor>
#include <QObject>
#include <QString>

class QWidget;

namespace shell {

class StatusLine;

namespace colours {
inline const QColor darkBlue{0, 0, 128};   // normal status text, prompts, results
inline const QColor darkRed{128, 0, 0};    // busy, failure, notices, deletion prompts
inline const QColor darkCyan{0, 128, 128}; // file not deleted, selection coordinates
inline const QColor darkMagenta{128, 0, 128};
inline const QColor olive{128, 128, 0};       // "Presse-papier spécial"
inline const QColor lightGrey{192, 192, 192}; // "Presse-papier windows"
} // namespace colours

inline const QString failureText = QStringLiteral("Exécution imposible");
inline const QString busyText = QStringLiteral("Opération en cours. Patientez");
inline const QString programMissingText =
    QStringLiteral("Programme requis indisponible. Cliquez ici pour continuer.");
// The tooltip of the status line after a watch took a picture late: a Wayland desktop without the
// data-control protocol gives the clipboard to the window with the focus only.
inline const QString waitedForFocusText = QStringLiteral(
    "Ce bureau ne donne le presse-papiers qu'à la fenêtre active : l'image a été prise au retour "
    "dans lumbrado.");

// The status line of one window, and the window's pointer, which the status operations set.
class Status : public QObject {
    Q_OBJECT
public:
    Status(StatusLine& line, QWidget& window);

    // "Opération en cours. Patientez", dark red, shown, hourglass. The whole window is painted
    // at once (PaintNow), so that this, and no menu or dialog that just closed, is seen while the
    // long operation that follows holds the event loop.
    void showBusy();
    // failureText in dark red, shown, arrow (through showNotice).
    void showFailure();
    // The text the caller set, in dark red, shown, arrow. When an image library routine failed
    // since the last status text, its reason (the line it added to ilerr.out) becomes the status
    // line's tooltip; otherwise the line has none.
    void showNotice();
    // setText(text), then showNotice().
    void showNotice(const QString& text);
    // "Programme requis indisponible. Cliquez ici pour continuer." in dark red; the periodic
    // refresh stops (programMissingShown) so the message stays. Visibility and pointer unchanged.
    void showProgramMissing();

    // The status line shows exactly failureText: guarded commands do nothing.
    bool failureShown() const;

    // Sets the text and colour without touching the visibility. The text is no failure of the
    // library: the tooltip goes, and so does any reason the library gave before.
    void set(const QString& text, const QColor& colour);
    // set(), then the line is shown: a prompt the user must see.
    void prompt(const QString& text, const QColor& colour);
    // The text alone, colour and visibility unchanged (a notice's text before showNotice, or a
    // message that keeps the colour the line had).
    void setText(const QString& text);
    // Empties the text (the end of a panel, a fresh document); visibility unchanged.
    void clear();
    void hide();
    void show();

    QString text() const;
    StatusLine& line() { return statusLine; }
    // The window whose pointer the status operations set.
    QWidget& window() { return owner; }

signals:
    void programMissingShown();

private:
    StatusLine& statusLine;
    QWidget& owner;
};

} // namespace shell
