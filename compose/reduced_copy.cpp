#include "reduced_copy.h"

#include "shell/main_window.h"

#include <cmath>

namespace compose {

QString PreviewPath(const shell::Form1& form) {
    return form.program.tempFile(QStringLiteral("tmpp.bmp"));
}

QImage PictureOfFile(const QString& path) {
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(path);
    const QImage picture = imaging::DIBImage(dib); // shares the pixels, which outlive the handle
    imaging::DIBFree(dib);
    return picture;
}

qint32 FitPercent(double boxTwips, double pictureTwips) {
    if (!(pictureTwips > 0)) return 0;
    return qint32(std::floor(boxTwips * 100 / pictureTwips));
}

QImage ReducedThroughPreviewFile(shell::Form1& form, imaging::DibHandle picture, qint32 percentX,
                                 qint32 percentY) {
    const imaging::DibHandle reduced = imaging::ZoomDIB(picture, percentX, percentY);
    if (reduced == 0) return {};
    form.program.workingFormat = 0;
    form.state.lastWriteResult =
        qint16(imaging::WriteDIBToFile(reduced, PreviewPath(form), form.program.workingFormat));
    imaging::DIBFree(reduced);
    if (form.state.lastWriteResult == 0) return {};
    return PictureOfFile(PreviewPath(form));
}

} // namespace compose
