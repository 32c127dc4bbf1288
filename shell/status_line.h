#pragma once

// The status operations: every command reports progress and failure through these, on the status
// line Text1; none shows a dialog box. The status line is in the failure state while its whole
// text is failureText, and most commands then refuse to run.

#include <QColor>
#include <QString>

namespace shell {

class Form1;

namespace colours {
inline const QColor darkBlue{0, 0, 128};   // normal status text, prompts, results
inline const QColor darkRed{128, 0, 0};    // busy, failure, notices, deletion prompts
inline const QColor darkCyan{0, 128, 128}; // file not deleted, selection coordinates
inline const QColor darkMagenta{128, 0, 128};
inline const QColor olive{128, 128, 0};       // "Presse-papier spécial"
inline const QColor lightGrey{192, 192, 192}; // "Presse-papier windows"
} // namespace colours

inline const QString busyText = QStringLiteral("Opération en cours. Patientez");
inline const QString programMissingText =
    QStringLiteral("Programme requis indisponible. Cliquez ici pour continuer.");

// "Opération en cours. Patientez", dark red, shown, hourglass. The whole window is painted at
// once (PaintNow), so that this, and no menu or dialog that just closed, is seen while the long
// operation that follows holds the event loop.
void ShowBusy(Form1& form);
// failureText in dark red, shown, arrow (through ShowStatusNotice).
void ShowFailure(Form1& form);
// The text the caller set, in dark red, shown, arrow. When an image library routine failed since
// the last status text, its reason (the line it added to ilerr.out) becomes the status line's
// tooltip; otherwise the line has none.
void ShowStatusNotice(Form1& form);
// "Programme requis indisponible. Cliquez ici pour continuer." in dark red; stops Timer1 so the
// message stays. Visibility and pointer unchanged.
void ShowProgramMissing(Form1& form);

// The status line shows exactly failureText: guarded commands do nothing.
bool FailureShown(const Form1& form);
// The guard of most colour operations: the failure state, or a halftone result on display
// (halftoneShown 1).
bool FailureOrHalftone(const Form1& form);

// Sets the status line's text and colour without touching its visibility. The text is no
// failure of the library: the tooltip goes, and so does any reason the library gave before.
void SetStatus(Form1& form, const QString& text, const QColor& colour);

// The click on the status line: restarts Timer1 (and so ends "Cliquez ici pour continuer").
void StatusLineClicked(Form1& form);

} // namespace shell
