#pragma once

// The configured items: T1..T40 of "Divers Logiciels" start a program on the working file, whose
// changes come back through the outside exchange (compose/outside_exchange.h) that opening the
// menu starts; E1..E10 of "Sauvegarder" hand the working file to a save converter. Every program
// is started detached from its configured command split into words, never through a shell, and
// never waited for.

namespace shell {
class Form1;
}

namespace launcher {

// Opening "Divers Logiciels": the outside exchange (Timer2 and Timer1 on, the undo snapshot), also
// when no item is then chosen. With no picture shown: failureText, so the items do nothing.
void OpenOutsideProgramsMenu(shell::Form1& form);

// T item number programIndex. Nothing in the failure state. A caption starting with "£": the
// command alone, started in the window's temporary folder (ShowProgramMissing when that folder
// cannot be entered); otherwise the command with the working file as one more argument. A program
// that cannot be started shows nothing. The window's own current directory never changes.
void LaunchProgram(shell::Form1& form);

// E item number converterIndex, in any state, with or without a document: the command with the
// working file as one more argument. A failed start: "Erreur d'écriture N°: " and the error number
// (2 for a missing program, 13 for a file that may not run), the colour left as it was. Started:
// "Fichier sauvegardé avec " and the caption's text before its first "(" in dark blue, or, for a
// caption without "(", the status line untouched. Its visibility never changes here.
void LaunchSaveConverter(shell::Form1& form);

} // namespace launcher
