// ReadFileIntoDIB: first version, Qt's readers only. The full reader chain replaces it.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "pixel_store.h"

#include <QImageReader>

namespace imaging {

DibHandle ReadFileIntoDIB(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        reportFailure("ReadFileIntoDIB", path, reader.errorString());
        return 0;
    }
    return registerPicture(toPixelStore(image));
}

} // namespace imaging
