#include "process_start.h"

#include "install_layout.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

QStringList CommandWords(const QString& commandLine, const QString& extraArgument,
                         const QString& appDir) {
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) return words;
    QString& program = words.first();
    if (!program.contains(QLatin1Char('/'))) {
        for (const QString& folder : HelperFolders(appDir)) {
            const QFileInfo own(folder + program);
            if (own.isFile() && own.isExecutable()) {
                program = own.absoluteFilePath();
                break;
            }
        }
    }
    if (!extraArgument.isEmpty()) words.append(extraArgument);
    return words;
}

int StartDetached(const QString& commandLine, const QString& extraArgument, const QString& appDir,
                  const QString& workingDirectory) {
    return StartDetachedWords(CommandWords(commandLine, extraArgument, appDir), workingDirectory);
}

int StartDetachedWords(const QStringList& words, const QString& workingDirectory) {
    if (words.isEmpty()) return ENOENT;

    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(words.size()));
    for (const QString& word : words)
        bytes.push_back(word.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : bytes)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: the program outlives a terminal's signals to the workbench.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // The directory is entered in the child alone, between fork and exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray directory = workingDirectory.toLocal8Bit();
    if (!directory.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    pid_t pid = 0;
    // glibc reports a failed exec (program missing, not executable) or chdir as the result here.
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return error;
    // Nobody waits for the program, but its exit status is collected so that no zombie stays.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

} // namespace platform
