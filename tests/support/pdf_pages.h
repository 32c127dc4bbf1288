#pragma once

// What a printed PDF holds, read with poppler's own tools: its page count (pdfinfo), its images
// with their pixel sizes and resolutions (pdfimages -list) and pixels (pdfimages -png), and where
// the picture lies on the first page (the non-white area of pdftoppm's rendering).

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace pdf {

inline bool toolsInstalled() {
    for (const char* tool : {"pdfinfo", "pdfimages", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    return true;
}

inline QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

inline int pageCount(const QString& path) {
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

struct Image {
    int width = 0;
    int height = 0;
    double xPpi = 0;
    double yPpi = 0;
    // The size it is printed at, in inches.
    double widthInches() const { return width / xPpi; }
    double heightInches() const { return height / yPpi; }
};

inline QList<Image> images(const QString& path) {
    QList<Image> found;
    bool table = false;
    for (const QString& line : run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                   .split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("----"))) {
            table = true;
            continue;
        }
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (!table || cells.size() < 14 || cells[2] != QLatin1String("image")) continue;
        found.append(
            {cells[3].toInt(), cells[4].toInt(), cells[12].toDouble(), cells[13].toDouble()});
    }
    return found;
}

// The first page rendered at `dpi`; a null image when it cannot be rendered.
inline QImage render(const QString& path, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
         QStringLiteral("-png"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The first image of the first page as the file holds it, pixel for pixel (a picture printed
// without loss); a null image when there is none.
inline QImage firstImage(const QString& path) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("image"));
    run(QStringLiteral("pdfimages"),
        {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), path, prefix});
    return QImage(prefix + QStringLiteral("-000.png"));
}

// The box of the first page's pixels that are not white, in points from the page's corner.
inline QRectF markedBox(const QString& path, int dpi = 150) {
    const QImage page = render(path, dpi).convertToFormat(QImage::Format_RGB32);
    if (page.isNull()) return {};
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (qRed(line[x]) > 240 && qGreen(line[x]) > 240 && qBlue(line[x]) > 240) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    const double toPoints = 72.0 / dpi;
    return QRectF(left * toPoints, top * toPoints, (right + 1 - left) * toPoints,
                  (bottom + 1 - top) * toPoints);
}

} // namespace pdf
