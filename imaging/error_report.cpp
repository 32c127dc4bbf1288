#include "error_report.h"

#include "platform/temp_folder.h"

#include <QFile>

#include <mutex>

namespace imaging {

QString errorReportPath() { return platform::tempFile(QStringLiteral("ilerr.out")); }

void reportFailure(const char* routine, const QString& file, const QString& reason) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    QString line = QString::fromLatin1(routine);
    if (!file.isEmpty()) line += ' ' + file;
    line += QStringLiteral(": ") + reason;
    line.replace('\n', ' ');
    platform::ensureTempFolder();
    QFile out(errorReportPath());
    if (out.open(QIODevice::WriteOnly | QIODevice::Append)) out.write(line.toUtf8() + '\n');
}

} // namespace imaging
