#pragma once

// The command line of the two windowed programs, lumbrado and quelbrin: -h/--help and
// -v/--version described in French, and for lumbrado the files to open.

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The programs' version: the project's VERSION in CMake.
QString ProgramVersion();

// True when the arguments after the program's name ask for the help or the version (-h, --help,
// -v, --version, before any "--"). The answer is text only, so the caller can make a
// QCoreApplication instead of a QApplication and answer without a display.
bool AsksOnlyForText(int argc, char** argv);

// What one program's command line takes.
struct CommandLineSyntax {
    QString description;     // French, heads the help
    QString fileName;        // the file argument's name in the help; empty when none is taken
    QString fileDescription; // French
};

struct CommandLineRequest {
    bool exit = false; // the program ends at once with exitCode
    int exitCode = 0;
    QStringList files; // the files given, in order
};

// Reads the arguments (QCoreApplication::arguments(): the program's name first). The help (Qt's
// French headings once InstallFrenchTranslations ran, the descriptions given here) or the
// application's name and ProgramVersion() go to standard output, and the program ends with 0;
// either wins over anything else on the line. A wrong line (an unknown option, a file given to a
// program that takes none): the reason and the help on standard error, ending with 2.
CommandLineRequest ReadCommandLine(const QStringList& arguments, const CommandLineSyntax& syntax);

// When the arguments ask only for text (AsksOnlyForText), answers them as ReadCommandLine does
// under a QCoreApplication named applicationName, with Qt's French texts, and returns the exit
// status; otherwise returns nothing and the caller goes on to make its QApplication.
std::optional<int> AnswerTextOnly(int& argc, char** argv, const QString& applicationName,
                                  const CommandLineSyntax& syntax);

} // namespace platform
