#pragma once

// The fixed programs of the "Palettes" and "Aide" menus: a colour picker, the shade-chart
// generator quelbrin, a palette tool and the read-me. Their table is the one place that names
// them. A program that cannot be started shows nothing.

#include <QStringList>

class QAction;

namespace shell {
struct MenuBar;
}

namespace launcher {

struct FixedProgram {
    QAction* shell::MenuBar::*item;
    // A program name looked for beside lumbrado first, then in PATH, as every configured command;
    // or, with besideProgram, a file that must be beside lumbrado.
    const char* program;
    bool besideProgram;
    // A file of lumbrado's given as the one argument (none when null): the one beside lumbrado,
    // else the installed one (platform::DataFolders); beside lumbrado when neither exists.
    const char* fileArgument;
};

// idnu: the colour picker gcolor3; nuanc: quelbrin beside lumbrado; pal: the palette tool gpick;
// readme: Lisez.moi opened with xdg-open.
extern const FixedProgram fixedPrograms[4];

// The words a fixed program starts with, for the program folder appDir (ending in "/").
QStringList FixedProgramWords(const FixedProgram& fixed, const QString& appDir);

// Starts it detached for the program folder appDir; any failure is ignored.
void StartFixedProgram(const FixedProgram& fixed, const QString& appDir);

} // namespace launcher
