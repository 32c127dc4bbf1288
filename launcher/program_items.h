#pragma once

// The configured items: T1..T40 of "Divers Logiciels" start a program on the working file, whose
// changes come back through the outside exchange (compose/outside_exchange.h) that opening the
// menu starts; E1..E10 of "Sauvegarder" hand the working file to a save converter. Every program
// is started detached from its configured command split into words, never through a shell, and
// never waited for.

namespace document {
class Document;
}

namespace shell {
struct Configuration;
}

namespace launcher {

// What the items reach: the document (its working file and temporary folder, the status line)
// and the configured programs.
struct ProgramItems {
    document::Document& document;
    const shell::Configuration& configuration;
};

// Opening "Divers Logiciels" starts the outside exchange (compose::OutsideExchange::begin), also
// when no item is then chosen. With no picture shown it shows failureText, so the items do
// nothing.

// T item number n (1 to 40). Nothing in the failure state. A caption starting with "£": the
// command alone, started in the window's temporary folder (ShowProgramMissing when that folder
// cannot be entered); otherwise the command with the working file as one more argument. A program
// that cannot be started shows nothing. The window's own current directory never changes.
void LaunchProgram(ProgramItems& items, int n);

// E item number n (1 to 10), in any state, with or without a document: the command with the
// working file as one more argument. A failed start: "Erreur d'écriture N°: " and the error number
// (2 for a missing program, 13 for a file that may not run), the colour left as it was. Started:
// "Fichier sauvegardé avec " and the caption's text before its first "(" in dark blue, or, for a
// caption without "(", the status line untouched. Its visibility never changes here.
void LaunchSaveConverter(ProgramItems& items, int n);

} // namespace launcher
