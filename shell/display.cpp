#include "display.h"

#include "controls.h"
#include "main_window.h"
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

namespace {

// The working file's pixels, read only when the file may have changed since the last read.
bool workingPicture(Form1& form, const platform::FileStamp& stamp, QImage& picture) {
    DisplayCache& cache = form.displayCache;
    const bool justWritten = std::exchange(cache.justWritten, false);
    if ((cache.settled || justWritten) && cache.stamp == stamp && !cache.picture.isNull()) {
        picture = cache.picture;
        return true;
    }
    cache.clear();
    const std::int64_t takenNs = platform::wallClockNs();
    // The image library's reader: the working file is always one of its own BMP files, which it
    // maps row for row, many times faster than a general-purpose reader.
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(form.program.workingPath);
    if (dib == 0) return false;
    picture = imaging::DIBImage(dib); // shares the pixels, which outlive the handle
    imaging::DIBFree(dib);
    // Trusted later only if nothing touched the file while it was read and it had been quiet
    // for a second before: a write within the same clock tick could leave the stamp unchanged.
    cache.stamp = stamp;
    cache.settled = platform::fileStamp(form.program.workingPath) == stamp &&
                    platform::stampIsSettled(stamp, takenNs);
    cache.picture = picture;
    return true;
}

} // namespace

void AdoptWrittenPicture(Form1& form, const QImage& picture) {
    DisplayCache& cache = form.displayCache;
    cache.clear();
    cache.stamp = platform::fileStamp(form.program.workingPath);
    cache.picture = picture;
    cache.justWritten = cache.stamp.exists && !picture.isNull();
}

void RefreshDisplay(Form1& form) {
    MainWindowState& s = form.state;
    // The size in K, counted in 64 bits so that big pictures display too.
    const platform::FileStamp stamp = platform::fileStamp(form.program.workingPath);
    if (!stamp.exists) return;
    const qint64 sizeK = stamp.size / 1000;

    // Picture1 takes the picture and sizes itself to it; its outer size is kept in twips.
    QImage picture;
    if (!workingPicture(form, stamp, picture)) return;
    form.Picture1->setImage(picture);
    s.pictureHeight = qint32(std::nearbyint(double(picture.height()) * s.twipsPerPixelY));
    s.pictureWidth = qint32(std::nearbyint(double(picture.width()) * s.twipsPerPixelX));

    SetStatus(form,
              StatusText(s.openedPath, s.pictureHeight, s.pictureWidth, s.twipsPerPixelX,
                         s.twipsPerPixelY, sizeK, s.colourDepthLabel),
              colours::darkBlue);
    form.Text1->show();

    const QRectF status = platform::twipsPlace(*form.Text1);
    FitInput in;
    in.windowWidth = form.windowWidthTwips;
    in.windowHeight = form.windowHeightTwips;
    in.statusBottom = float(status.top() + status.height());
    in.pictureWidth = s.pictureWidth;
    in.pictureHeight = s.pictureHeight;
    in.halftoneShown = s.halftoneShown;
    in.zoomPanelOpen = s.zoomPanelOpen;
    in.displayScale = s.displayScale;
    const FitResult fit = FitView(in);
    s.displayScale = fit.displayScale;

    // Image1 shows the same pixels, scaled once to its size when it stretches, centred below the
    // status line. Its size is the picture's own, or the fitted size to the nearest pixel,
    // wherever its centred corner falls.
    const platform::Twips t = form.twips();
    const QSize viewPixels = fit.fitted
                                 ? QSize(t.toPixelsX(fit.viewWidth), t.toPixelsY(fit.viewHeight))
                                 : picture.size();
    QImage view = picture;
    if (fit.fitted) {
        const QSize target = viewPixels;
        DisplayCache& cache = form.displayCache;
        if (cache.picture.cacheKey() == picture.cacheKey() && cache.viewFor == target &&
            !cache.view.isNull()) {
            view = cache.view;
        } else if (!target.isEmpty()) {
            // The image library's resampler: area averaging over all cores, several times
            // faster than Qt's smooth scaling on a big photo.
            view = imaging::ScaledPicture(picture, target.width(), target.height());
            if (view.isNull()) return;
            cache.view = view;
            cache.viewFor = target;
        }
    }
    form.Image1->setStretch(fit.fitted);
    form.Image1->setImage(view, picture);
    platform::placeSizedInTwips(*form.Image1, t, QPointF(fit.viewLeft, fit.viewTop), viewPixels);
    form.Image1->show();
    form.setCursor(Qt::ArrowCursor);
}

} // namespace shell
