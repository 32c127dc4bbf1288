// libFuzzer target on ReadFileIntoDIB. The first byte chooses the file's extension, since the
// extension is a hint for the formats without a signature; the rest is the file's content.
#include "imaging/dib.h"
#include "imaging/error_report.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

QString scratchFolder() {
    static const QString folder = [] {
        char pattern[] = "/tmp/lumbrado-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return QString::fromLocal8Bit(made ? made : "/tmp");
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::getenv("LUMBRADO_TEMP"))
        setenv("LUMBRADO_TEMP", scratchFolder().toLocal8Bit().constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const extensions[] = {".bmp", ".tga", ".img", ".dib", ".pcx", ".tif"};
    const char* extension = size > 0 ? extensions[data[0] % 6] : ".bmp";
    const QString path = scratchFolder() + QStringLiteral("/input") + QLatin1String(extension);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (size > 1) file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(path);
    imaging::DIBFree(dib);
    QFile::remove(path);
    QFile::remove(imaging::errorReportPath()); // the report would grow without end
    return 0;
}
