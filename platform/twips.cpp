#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform {

ScreenMetrics screenMetrics(const QScreen* screen) {
    ScreenMetrics m;
    if (!screen) {
        m.widthTwips = 1024 * m.twipsPerPixelX;
        m.heightTwips = 768 * m.twipsPerPixelY;
        return m;
    }
    const double dpiX = screen->logicalDotsPerInchX();
    const double dpiY = screen->logicalDotsPerInchY();
    m.twipsPerPixelX = dpiX > 0 ? float(1440.0 / dpiX) : 15.0f;
    m.twipsPerPixelY = dpiY > 0 ? float(1440.0 / dpiY) : 15.0f;
    const QSize size = screen->geometry().size();
    m.widthTwips = float(size.width()) * m.twipsPerPixelX;
    m.heightTwips = float(size.height()) * m.twipsPerPixelY;
    return m;
}

ScreenMetrics primaryScreenMetrics() {
    return screenMetrics(QGuiApplication::primaryScreen());
}

int twipsToPixels(double twips, float twipsPerPixel) {
    if (twipsPerPixel <= 0) return 0;
    return int(std::nearbyint(twips / double(twipsPerPixel)));
}

} // namespace platform
