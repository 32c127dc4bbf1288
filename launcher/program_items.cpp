#include "program_items.h"

#include "document/document.h"
#include "platform/process_start.h"
#include "shell/configuration.h"
#include "shell/status_line.h"

#include <QFileInfo>

#include <unistd.h>

namespace launcher {

namespace {

// The caption mark of a program that runs in the temporary folder without the working file.
constexpr QChar inTemporaryFolderMark(0x00A3); // £

// The temporary folder can be made a program's current directory.
bool canEnter(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && ::access(QFile::encodeName(folder).constData(), X_OK) == 0;
}

} // namespace

void LaunchProgram(ProgramItems& items, int n) {
    document::Document& document = items.document;
    if (document.status().failureShown()) return;
    const shell::Configuration& s = items.configuration;
    if (n < 1 || n > 40) return;
    const QString& command = s.programCommands[std::size_t(n)];
    if (s.programCaptions[std::size_t(n)].startsWith(inTemporaryFolderMark)) {
        const QString folder = document.tempFolder();
        if (!canEnter(folder)) {
            document.status().showProgramMissing();
            return;
        }
        platform::StartDetached(command, QString(), s.appDir, folder);
        return;
    }
    // An empty command starts nothing: the working file is never run as a program.
    platform::StartDetached(command, document.workingPath(), s.appDir);
}

void LaunchSaveConverter(ProgramItems& items, int n) {
    document::Document& document = items.document;
    const shell::Configuration& s = items.configuration;
    if (n < 1 || n > 10) return;
    const int error = platform::StartDetached(s.converterCommands[std::size_t(n)],
                                              document.workingPath(), s.appDir);
    if (error != 0) {
        document.status().setText(QStringLiteral("Erreur d'écriture N°: ") +
                                  QString::number(error));
        return;
    }
    const QString& caption = s.converterCaptions[std::size_t(n)];
    const qsizetype bracket = caption.indexOf(QLatin1Char('('));
    if (bracket < 0) return;
    document.status().set(QStringLiteral("Fichier sauvegardé avec ") + caption.left(bracket),
                          shell::colours::darkBlue);
}

} // namespace launcher
