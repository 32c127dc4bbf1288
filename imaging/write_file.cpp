// WriteDIBToFile: first version, BMP through Qt's writer. The full writers replace it.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"

#include <QImageWriter>
#include <QSaveFile>

namespace imaging {

WriteStatus WriteDIBToFile(DibHandle dib, const QString& path, int formatCode) {
    const QImage picture = pictureOf(dib, "WriteDIBToFile");
    if (picture.isNull()) return 0;
    if (formatCode != FormatBmp) {
        reportFailure("WriteDIBToFile", path, QStringLiteral("format code %1 not supported").arg(formatCode));
        return 0;
    }
    // A new file renamed over the target: a failed write keeps the old picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportFailure("WriteDIBToFile", path, file.errorString());
        return 0;
    }
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture) || !file.commit()) {
        reportFailure("WriteDIBToFile", path, writer.errorString());
        return 0;
    }
    return 1;
}

} // namespace imaging
