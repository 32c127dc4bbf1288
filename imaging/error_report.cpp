#include "error_report.h"

#include "platform/temp_folder.h"

#include <QFile>

#include <mutex>
#include <utility>

namespace imaging {

namespace {
std::mutex folderMutex;
QString reportFolder; // empty: the usual temporary folder
// The last line this thread reported and nobody has taken yet: each thread's routines answer
// for their own failures (a background sync's does not become the reason of a read that fails
// on the window's thread).
thread_local QString untakenReason;
} // namespace

void SetErrorReportFolder(const QString& folder) {
    std::lock_guard lock(folderMutex);
    reportFolder = folder;
}

QString errorReportPath() {
    std::lock_guard lock(folderMutex);
    return reportFolder.isEmpty() ? platform::tempFile(QStringLiteral("ilerr.out"))
                                  : reportFolder + QStringLiteral("/ilerr.out");
}

void reportFailure(const char* routine, const QString& file, const QString& reason) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    QString line = QString::fromLatin1(routine);
    if (!file.isEmpty()) line += ' ' + file;
    line += QStringLiteral(": ") + reason;
    line.replace('\n', ' ');
    untakenReason = line;
    // A window's own folder exists while the window lives; the usual one is made when missing.
    if (errorReportPath() == platform::tempFile(QStringLiteral("ilerr.out")))
        platform::ensureTempFolder();
    QFile out(errorReportPath());
    if (out.open(QIODevice::WriteOnly | QIODevice::Append)) out.write(line.toUtf8() + '\n');
}

QString TakeFailureReason() {
    return std::exchange(untakenReason, QString());
}

} // namespace imaging
