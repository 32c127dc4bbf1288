// First versions of the picture routines, built on QImage alone, so that the programs can run
// while the tuned routines are written. Each routine moves to a file of its own when it is tuned.
#include "dib.h"
#include "dib_registry.h"
#include "error_report.h"
#include "pixel_store.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {

// Unlike keepResult, this passes the result through toPixelStore before registering it.
DibHandle keep(const char* routine, const QImage& result) {
    if (result.isNull()) {
        reportFailure(routine, {}, QStringLiteral("out of memory"));
        return 0;
    }
    return registerPicture(toPixelStore(result));
}

QImage trueColour(const QImage& picture) { return picture.convertToFormat(QImage::Format_BGR888); }

} // namespace

DibHandle RotateDIB(DibHandle dib, int degrees) {
    const QImage p = pictureOf(dib, "RotateDIB");
    if (p.isNull()) return 0;
    if (degrees != 90 && degrees != 180 && degrees != 270) {
        reportFailure("RotateDIB", {}, QStringLiteral("angle %1 is not 90, 180 or 270").arg(degrees));
        return 0;
    }
    // The angle is checked first, so QTransform only ever rotates by a multiple of 90.
    return keep("RotateDIB", p.transformed(QTransform().rotate(degrees)));
}

DibHandle MirrorDIB(DibHandle dib, int) {
    const QImage p = pictureOf(dib, "MirrorDIB");
    if (p.isNull()) return 0;
    // The direction argument is ignored; this is always a left-right mirror.
    return keep("MirrorDIB", p.mirrored(true, false));
}

DibHandle ReduceDIB(DibHandle dib, int colours, int) {
    const QImage p = pictureOf(dib, "ReduceDIB");
    if (p.isNull()) return 0;
    if (colours < 2 || colours > 256) {
        reportFailure("ReduceDIB", {}, QStringLiteral("colour count %1 outside 2..256").arg(colours));
        return 0;
    }
    // Qt picks its own palette and diffuses the error.
    QImage r = trueColour(p).convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    // When Qt's palette is larger than asked, its first colours entries are kept and the picture
    // is converted again onto that fixed table. With colours 16 and a 200-entry palette, entries 0
    // to 15 remain.
    if (r.colorCount() > colours) {
        QVector<QRgb> table = r.colorTable();
        table.resize(colours);
        r = trueColour(p).convertToFormat(QImage::Format_Indexed8, table, Qt::DiffuseDither);
    }
    return keep("ReduceDIB", r);
}

DibHandle ZoomDIB(DibHandle dib, int px, int py) {
    const QImage p = pictureOf(dib, "ZoomDIB");
    if (p.isNull()) return 0;
    if (px < 1 || py < 1) {
        reportFailure("ZoomDIB", {}, QStringLiteral("percentage below 1"));
        return 0;
    }
    // Rounded to the nearest pixel, at least 1: 3 pixels at 10% gives lround(0.3) = 0, which
    // becomes 1.
    const int w = std::max(1, int(std::lround(p.width() * double(px) / 100)));
    const int h = std::max(1, int(std::lround(p.height() * double(py) / 100)));
    return keep("ZoomDIB", trueColour(p).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

DibHandle BrightenDIB(DibHandle dib, int level) {
    const QImage p = pictureOf(dib, "BrightenDIB");
    if (p.isNull()) return 0;
    if (level < 0 || level > 200) {
        reportFailure("BrightenDIB", {}, QStringLiteral("level %1 outside 0..200").arg(level));
        return 0;
    }
    // Level 100 leaves colours unchanged, 0 gives -255 and 200 gives +255. Integer division
    // truncates toward zero, so level 150 gives 127 and level 50 gives -127.
    const int shift = (level - 100) * 255 / 100;
    auto move = [shift](int c) { return std::clamp(c + shift, 0, 255); };
    QImage r = p.copy();
    // Palette pictures change only their table; other pictures have each of their 3w bytes per row
    // shifted, as BGR888.
    if (isPalettePicture(r)) {
        QVector<QRgb> table = r.colorTable();
        for (QRgb& c : table) c = qRgb(move(qRed(c)), move(qGreen(c)), move(qBlue(c)));
        r.setColorTable(table);
    } else {
        for (int y = 0; y < r.height(); ++y) {
            uchar* row = r.scanLine(y);
            for (int x = 0; x < r.width() * 3; ++x) row[x] = uchar(move(row[x]));
        }
    }
    return keep("BrightenDIB", r);
}

DibHandle SmoothDIB(DibHandle dib, int) {
    const QImage p = pictureOf(dib, "SmoothDIB");
    if (p.isNull()) return 0;
    const QImage src = trueColour(p);
    QImage r(src.size(), QImage::Format_BGR888);
    const int w = src.width(), h = src.height();
    for (int y = 0; y < h; ++y) {
        // Edge rows and columns repeat, through clamping.
        const uchar* rows[3] = {src.constScanLine(std::max(0, y - 1)), src.constScanLine(y),
                                src.constScanLine(std::min(h - 1, y + 1))};
        uchar* out = r.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int xs[3] = {std::max(0, x - 1), x, std::min(w - 1, x + 1)};
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i)
                        sum += rows[j][xs[i] * 3 + c] * (j == 1 ? 2 : 1) * (i == 1 ? 2 : 1);
                out[x * 3 + c] = uchar((sum + 8) / 16);
            }
        }
    }
    return keep("SmoothDIB", r);
}

DibHandle GrayDIB(DibHandle dib) {
    const QImage p = pictureOf(dib, "GrayDIB");
    if (p.isNull()) return 0;
    const QImage src = trueColour(p);
    QImage r(src.size(), QImage::Format_Indexed8);
    QVector<QRgb> greys(256);
    // Index equals grey level, so the luma can be stored as the index.
    for (int i = 0; i < 256; ++i) greys[i] = qRgb(i, i, i);
    r.setColorTable(greys);
    for (int y = 0; y < src.height(); ++y) {
        const uchar* in = src.constScanLine(y);
        uchar* out = r.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            // Bytes are in B, G, R order, so index 2 is red.
            const double luma = 0.299 * in[3 * x + 2] + 0.587 * in[3 * x + 1] + 0.114 * in[3 * x];
            out[x] = uchar(std::lround(luma));
        }
    }
    return keep("GrayDIB", r);
}

DibHandle HalftoneDIB(DibHandle dib) {
    const QImage p = pictureOf(dib, "HalftoneDIB");
    if (p.isNull()) return 0;
    // Clustered-dot threshold order of a 4 x 4 cell: 17 grey levels.
    static const int order[4][4] = {{12, 5, 6, 13}, {4, 0, 1, 7}, {11, 3, 2, 8}, {15, 10, 9, 14}};
    const QImage src = trueColour(p);
    // Each source pixel becomes a 4 x 4 cell.
    QImage r(src.width() * 4, src.height() * 4, QImage::Format_Mono);
    // A null image goes to keep, which reports it as out of memory.
    if (r.isNull()) return keep("HalftoneDIB", r);
    r.setColor(0, qRgb(0, 0, 0));
    r.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < src.height(); ++y) {
        const uchar* in = src.constScanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            const double luma = 0.299 * in[3 * x + 2] + 0.587 * in[3 * x + 1] + 0.114 * in[3 * x];
            // Luma 255 gives 0 dark dots and luma 0 gives 16. Luma 128 gives lround(8.03) = 8, so
            // the cells ordered 0 to 7 turn black.
            const int dark = 16 - int(std::lround(luma * 16 / 255)); // dots to blacken, 0..16
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) r.setPixel(4 * x + i, 4 * y + j, order[j][i] < dark ? 0 : 1);
        }
    }
    return keep("HalftoneDIB", r);
}

DibHandle ExpandToTrueDIB(DibHandle dib) {
    const QImage p = pictureOf(dib, "ExpandToTrueDIB");
    if (p.isNull()) return 0;
    return keep("ExpandToTrueDIB", trueColour(p));
}

DibHandle ClipDIB(DibHandle dib, int left, int top, int width, int height) {
    const QImage p = pictureOf(dib, "ClipDIB");
    if (p.isNull()) return 0;
    // The request is clipped to the picture, so a partly outside rectangle keeps only its inside
    // part.
    const QRect part = QRect(left, top, width, height).intersected(p.rect());
    if (width <= 0 || height <= 0 || part.isEmpty()) {
        reportFailure("ClipDIB", {}, QStringLiteral("empty rectangle"));
        return 0;
    }
    return keep("ClipDIB", p.copy(part));
}

DibHandle MergeDIB(DibHandle base, DibHandle overlay, int x, int y) {
    const QImage b = pictureOf(base, "MergeDIB");
    const QImage o = pictureOf(overlay, "MergeDIB");
    if (b.isNull() || o.isNull()) return 0;
    // The overlay is painted at (x, y) in base pixels, and whatever falls outside the base is
    // clipped.
    QImage r = b.convertToFormat(QImage::Format_RGB32);
    {
        // The painter lives in its own block, so painting ends before keep reads r.
        QPainter painter(&r);
        painter.drawImage(x, y, o);
    }
    return keep("MergeDIB", r);
}

} // namespace imaging
