#pragma once

// lumbrado's command line: "lumbrado [fichier...]" with --help and --version in French. The
// first file opens once the window shows, as if chosen in the dialog of "Autres".

#include "platform/command_line.h"

#include <QStringList>

namespace app {

class Workbench;

// The help's description and the file argument.
platform::CommandLineSyntax LumbradoSyntax();

// The first of the files (a path, relative to the current folder, or a file:// URL) opens
// through document::OpenAsChosen once the event loop runs, after the window has shown; the others
// are left. A file that is not there: the status line says so, and standard error too.
void OpenGivenFile(Workbench& workbench, const QStringList& files);

} // namespace app
