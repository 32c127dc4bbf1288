#include "display.h"

#include "controls.h"
#include "picture_buffer.h"
#include "status_line.h"

#include "imaging/dib.h"
#include "platform/file_stamp.h"
#include "platform/twips_placement.h"

#include <cmath>
#include <utility>

namespace shell {

QString SignedNumber(qint64 number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString StatusText(const QString& openedPath, qint32 pictureHeight, qint32 pictureWidth,
                   float twipsPerPixelX, float twipsPerPixelY, qint64 sizeK,
                   const QString& colourDepthLabel) {
    // The twips sizes are whole pixels times the twips per pixel, rounded. With a twips per pixel
    // that is not a whole number (1440 / 108 dpi = 13.33) truncating the quotient would show one
    // pixel too few; rounding gives back the pixel count, and equals truncation at 15 or 12.
    const auto heightPixels = qint64(std::nearbyint(float(pictureHeight) / twipsPerPixelY));
    const auto widthPixels = qint64(std::nearbyint(float(pictureWidth) / twipsPerPixelX));
    return openedPath + QString(7, QLatin1Char(' ')) + SignedNumber(heightPixels) +
           QStringLiteral(" x") + SignedNumber(widthPixels) + QString(9, QLatin1Char(' ')) +
           SignedNumber(sizeK) + QStringLiteral(" K") + QStringLiteral("       C: ") +
           colourDepthLabel;
}

FitResult FitView(const FitInput& in) {
    FitResult out;
    const float ph = float(in.pictureHeight);
    const float pw = float(in.pictureWidth);
    const bool tooBig =
        ph > 0.9f * (in.windowHeight - in.statusBottom) || pw > 0.9f * in.windowWidth;
    out.fitted = in.halftoneShown == 0 && in.zoomPanelOpen != 1 && tooBig;
    if (out.fitted) {
        const float scaleW = pw / (0.9f * in.windowWidth);
        // The whole window height counts here, not the space below the status line.
        const float scaleH = ph / (0.9f * in.windowHeight);
        out.displayScale = scaleW;
        if (scaleH > out.displayScale) out.displayScale = scaleH;
        out.viewHeight = ph / out.displayScale;
        out.viewWidth = pw / out.displayScale;
    } else {
        out.displayScale = in.displayScale;
        out.viewHeight = ph;
        out.viewWidth = pw;
    }
    out.viewTop = (in.windowHeight - in.statusBottom - out.viewHeight) / 2;
    out.viewLeft = (in.windowWidth - out.viewWidth) / 2;
    return out;
}

Display::Display(const WindowLayout& layout, Status& statusLine, ImageView& view,
                 PictureBuffer& buffer)
    : windowLayout(layout), status(statusLine), Image1(view), Picture1(buffer) {}

// The working file's pixels, read only when the file may have changed since the last read.
bool Display::workingPicture(const QString& workingPath, const platform::FileStamp& stamp,
                             QImage& picture) {
    const bool justWritten = std::exchange(cache.justWritten, false);
    if ((cache.settled || justWritten) && cache.stamp == stamp && !cache.picture.isNull()) {
        picture = cache.picture;
        return true;
    }
    cache.clear();
    const std::int64_t takenNs = platform::wallClockNs();
    // The image library's reader: the working file is always one of its own BMP files, which it
    // maps row for row, many times faster than a general-purpose reader.
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(workingPath);
    if (dib == 0) return false;
    picture = imaging::DIBImage(dib); // shares the pixels, which outlive the handle
    imaging::DIBFree(dib);
    // Trusted later only if nothing touched the file while it was read and it had been quiet
    // for a second before: a write within the same clock tick could leave the stamp unchanged.
    cache.stamp = stamp;
    cache.settled =
        platform::fileStamp(workingPath) == stamp && platform::stampIsSettled(stamp, takenNs);
    cache.picture = picture;
    return true;
}

void Display::adoptWritten(const QString& workingPath, const QImage& picture) {
    cache.clear();
    cache.stamp = platform::fileStamp(workingPath);
    cache.picture = picture;
    cache.justWritten = cache.stamp.exists && !picture.isNull();
}

void Display::refresh(const QString& workingPath, const DisplayLabels& labels) {
    // The size in K, counted in 64 bits so that big pictures display too.
    const platform::FileStamp stamp = platform::fileStamp(workingPath);
    if (!stamp.exists) return;
    const qint64 sizeK = stamp.size / 1000;

    // Picture1 takes the picture and sizes itself to it; its outer size is kept in twips.
    QImage picture;
    if (!workingPicture(workingPath, stamp, picture)) return;
    Picture1.setImage(picture);
    const WindowLayout& w = windowLayout;
    pictureHeight = qint32(std::nearbyint(double(picture.height()) * w.pictureTwipsPerPixelY()));
    pictureWidth = qint32(std::nearbyint(double(picture.width()) * w.pictureTwipsPerPixelX()));

    status.set(StatusText(labels.openedPath, pictureHeight, pictureWidth, w.pictureTwipsPerPixelX(),
                          w.pictureTwipsPerPixelY(), sizeK, labels.colourDepthLabel),
               colours::darkBlue);
    status.show();

    const QRectF statusPlace = platform::twipsPlace(status.line());
    FitInput in;
    in.windowWidth = w.widthTwips;
    in.windowHeight = w.heightTwips;
    in.statusBottom = float(statusPlace.top() + statusPlace.height());
    in.pictureWidth = pictureWidth;
    in.pictureHeight = pictureHeight;
    in.halftoneShown = labels.halftoneShown ? 1 : 0;
    in.zoomPanelOpen = fittingOff ? 1 : 0;
    in.displayScale = displayScale;
    const FitResult fit = FitView(in);
    displayScale = fit.displayScale;

    // Image1 shows the same pixels, scaled once when it stretches, centred below the status line,
    // one pixel per device pixel: the picture's own size, or the fitted size to the nearest
    // device pixel, wherever its centred corner falls. It covers those pixels whole.
    const platform::Twips pt = w.pictureTwips();
    const QSize viewPixels = fit.fitted
                                 ? QSize(pt.toPixelsX(fit.viewWidth), pt.toPixelsY(fit.viewHeight))
                                 : picture.size();
    QImage shown = picture;
    if (fit.fitted) {
        if (cache.picture.cacheKey() == picture.cacheKey() && cache.viewFor == viewPixels &&
            !cache.view.isNull()) {
            shown = cache.view;
        } else if (!viewPixels.isEmpty()) {
            // The image library's resampler: area averaging over all cores, several times
            // faster than Qt's smooth scaling on a big photo.
            shown = imaging::ScaledPicture(picture, viewPixels.width(), viewPixels.height());
            if (shown.isNull()) return;
            cache.view = shown;
            cache.viewFor = viewPixels;
        }
    }
    Image1.setStretch(fit.fitted);
    Image1.setImage(shown, picture);
    platform::placeSizedInTwips(Image1, w.twips(), QPointF(fit.viewLeft, fit.viewTop),
                                w.pictureCovering(viewPixels));
    Image1.show();
    status.window().setCursor(Qt::ArrowCursor);
}

bool Display::pictureShown() const {
    return !Image1.isHidden();
}

void Display::reset() {
    fittingOff = false;
    displayScale = 1;
    Image1.hide();
    const QRectF place = platform::twipsPlace(Image1);
    platform::placeInTwips(Image1, windowLayout.twips(), place.left(), place.top(),
                           windowLayout.widthTwips - 50, windowLayout.heightTwips - 50);
}

void Display::keepActualSize() {
    fittingOff = true;
}

const QImage& Display::currentPicture() const {
    return Picture1.image();
}

const QImage& Display::viewPicture() const {
    return Image1.fullPicture();
}

void Display::clearView() {
    Image1.setImage(QImage());
    Image1.hide();
}

} // namespace shell
