/*
 * Holds the table that binds four menu actions to outside programs, and turns one entry into the
 * words of a detached start. StartFixedProgram passes those words straight to
 * platform::StartDetachedWords.
 */
#include "fixed_programs.h"

#include "platform/install_layout.h"
#include "platform/process_start.h"
#include "shell/menu_bar.h"

namespace launcher {

const FixedProgram fixedPrograms[4] = {
    {&shell::MenuBar::idnu, "gcolor3", false, nullptr},
    {&shell::MenuBar::nuanc, "quelbrin", true, nullptr},
    {&shell::MenuBar::pal, "gpick", false, nullptr},
    {&shell::MenuBar::readme, "xdg-open", false, "Lisez.moi"},
};

QStringList FixedProgramWords(const FixedProgram& fixed, const QString& appDir) {
    const QString program = QString::fromLatin1(fixed.program);
    QStringList words;
    // appDir is joined without a separator, so it must end in a slash.
    if (fixed.besideProgram)
        words.append(appDir + program);
    else
        words = platform::CommandWords(program, QString(), appDir);
    if (fixed.fileArgument != nullptr) {
        const QString name = QString::fromLatin1(fixed.fileArgument);
        const QString found = platform::FindFileIn(platform::DataFolders(appDir), name);
        // When no data folder has the file, the path beside lumbrado is given even though it may
        // not exist.
        words.append(found.isEmpty() ? appDir + name : found);
    }
    return words;
}

void StartFixedProgram(const FixedProgram& fixed, const QString& appDir) {
    platform::StartDetachedWords(FixedProgramWords(fixed, appDir));
}

} // namespace launcher
