#pragma once

// Starting outside programs. A configured command line is split into words as a shell would split
// them (quotes and backslashes), the appended path becomes one more word of its own, and nothing
// ever passes through a shell. The program runs detached: nobody waits for it.

#include <QString>
#include <QStringList>

namespace platform {

// The words of the command line plus the extra argument (left out when empty). A bare program
// name (no "/") that names an executable file in one of the program's own folders
// (HelperFolders(appDir): appDir, then the installed folder of private programs) is taken from
// there, as the program's own folders come first when a program is looked for; any other is
// looked up in PATH.
QStringList CommandWords(const QString& commandLine, const QString& extraArgument,
                         const QString& appDir);

// Starts the command detached, in a session of its own. Returns 0 once the program runs, else the
// error number of the failed start (ENOENT for an empty command or a program that is not found,
// EACCES for a file that may not run). The program starts in workingDirectory when one is given
// (a failure to enter it fails the start with its error number); this process's own current
// directory never changes.
int StartDetached(const QString& commandLine, const QString& extraArgument, const QString& appDir,
                  const QString& workingDirectory = {});

// The same for a program and its arguments given word by word (the first word a path, or a name
// looked up in PATH). ENOENT for no words.
int StartDetachedWords(const QStringList& words, const QString& workingDirectory = {});

} // namespace platform
