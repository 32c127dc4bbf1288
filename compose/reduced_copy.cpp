/*
 * Makes the panels' reduced sample pictures: a DIB zoomed by FitPercent's percentages is written
 * to the preview file and read back as a QImage through PictureOfFile.
 */
#include "reduced_copy.h"

#include "document/document.h"

#include <cmath>

namespace compose {

QString PreviewPath(const document::Document& document) {
    return document.tempFile(QStringLiteral("tmpp.bmp"));
}

QImage PictureOfFile(const QString& path) {
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(path);
    const QImage picture = imaging::DIBImage(dib); // shares the pixels, which outlive the handle
    imaging::DIBFree(dib);
    return picture;
}

qint32 FitPercent(double boxTwips, double pictureTwips) {
    // The negated test also sends NaN and negative sizes to 0.
    if (!(pictureTwips > 0)) return 0;
    // Example: a 3000-twip box and a 7000-twip picture give 42.857, floored to 42.
    return qint32(std::floor(boxTwips * 100 / pictureTwips));
}

QImage ReducedThroughPreviewFile(const QString& previewPath, imaging::DibHandle picture,
                                 qint32 percentX, qint32 percentY) {
    const imaging::DibHandle reduced = imaging::ZoomDIB(picture, percentX, percentY);
    if (reduced == 0) return {};
    const auto written = imaging::WriteDIBToFile(reduced, previewPath, imaging::FormatBmp);
    imaging::DIBFree(reduced);
    if (qint16(written) == 0) return {};
    return PictureOfFile(previewPath);
}

} // namespace compose
