#include "chart_bitmap.h"

#include "palette_file.h"
#include "shade_chart_window.h"
#include "whole_file.h"

#include "imaging/dib.h"
#include "platform/temp_folder.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>

#include <optional>

namespace shadechart {

namespace {

constexpr int headerLines = 3;
constexpr int stripWidth = 50;

// The entries of the palette file after its three header lines, three numbers (red, green,
// blue, each 0..255) per entry; nothing when the file cannot be read or holds anything else.
std::optional<QList<QColor>> ReadPaletteEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < headerLines) return std::nullopt;
    QList<int> numbers;
    for (qsizetype i = headerLines; i < lines.size(); ++i) {
        for (const QByteArray& word : lines[i].simplified().split(' ')) {
            if (word.isEmpty()) continue;
            bool ok = false;
            const int value = word.toInt(&ok);
            if (!ok || value < 0 || value > 255) return std::nullopt;
            numbers.append(value);
        }
    }
    if (numbers.size() % 3 != 0) return std::nullopt;
    QList<QColor> entries;
    for (qsizetype i = 0; i < numbers.size(); i += 3)
        entries.append(QColor(numbers[i], numbers[i + 1], numbers[i + 2]));
    return entries;
}

// Saves a picture as a BMP file, written beside the target and renamed over it.
bool SaveBmp(const QImage& picture, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return CommitWhole(file);
}

// The handles of the image library that the chart makes, freed on every way out.
struct OwnedDibs {
    imaging::DibHandle image = 0;
    imaging::DibHandle strip = 0;
    ~OwnedDibs() {
        imaging::DIBFree(strip);
        imaging::DIBFree(image);
    }
};

} // namespace

QString ChartPath() {
    return platform::tempFile(QStringLiteral("nuances.bmp"));
}

bool MakeChartBitmap(ShadeChartWindow& form) {
    QuelbrinValues& v = form.values;
    const std::optional<QList<QColor>> entries = ReadPaletteEntries(PalettePath());
    if (!entries) return false;

    const double outerWidth = form.OuterWidthTwips();
    const double outerHeight = form.OuterHeightTwips();
    v.chartBandHeight = std::int16_t(platform::roundHalfEven(outerHeight / 255));

    // The window's own surface holds only its visible part, so the bands are drawn on an image
    // of the window's outer size; the window itself never shows them.
    QImage surface(form.width(), form.height(), QImage::Format_RGB32);
    surface.fill(form.palette().color(QPalette::Window));
    {
        QPainter painter(&surface);
        double y = 0;
        for (const QColor& colour : *entries) {
            painter.fillRect(v.twips.toPixels(0, y, outerWidth, v.chartBandHeight), colour);
            y += v.chartBandHeight;
        }
    }

    if (!platform::ensureTempFolder()) return false;
    const QString path = ChartPath();
    if (!SaveBmp(surface, path)) return false;

    OwnedDibs dibs;
    dibs.image = imaging::ReadFileIntoDIB(path);
    if (dibs.image == 0) return false;
    const int height = int(platform::roundHalfEven(outerHeight / v.twips.perPixelY));
    dibs.strip = imaging::ClipDIB(dibs.image, 0, 0, stripWidth, height);
    if (dibs.strip == 0) return false;
    if ((imaging::WriteDIBToFile(dibs.strip, path, imaging::FormatBmp) & 0xFFFF) == 0) return false;

    // Only the whole strip goes on: a file cut short by a full disk is not shown or shared.
    const QImage chart(path, "BMP");
    // ClipDIB keeps the part of the rectangle that lies on the picture.
    const QSize expected = QSize(stripWidth, height).boundedTo(surface.size());
    if (chart.size() != expected) return false;
    form.Image1->setPixmap(QPixmap::fromImage(chart));
    // Setting the image replaces whatever the clipboard held before.
    QGuiApplication::clipboard()->setImage(chart, QClipboard::Clipboard);
    return true;
}

} // namespace shadechart
