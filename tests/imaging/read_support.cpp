/*
 * Runs GraphicsMagick and other programs through QProcess, parses gm's binary PPM output into
 * RGB888 pictures, compares pictures byte by byte in RGB, reads and writes whole files and
 * searches the library's error report. Every comparison goes through asRgb, so pictures of any
 * format are compared as three bytes per pixel. Process helpers return an empty string on success
 * and a message otherwise; decoding returns a null picture when anything fails.
 */
#include "read_support.h"

#include "imaging/error_report.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

namespace iotest {

bool haveGraphicsMagick() {
    return !QStandardPaths::findExecutable(QStringLiteral("gm")).isEmpty();
}

QString gmConvert(const QStringList& arguments) {
    QProcess gm;
    gm.start(QStringLiteral("gm"), QStringList{QStringLiteral("convert")} + arguments);
    // Waits at most 60 seconds; a hang yields a message rather than an empty string, so callers
    // see it as a failure.
    if (!gm.waitForFinished(60000)) return QStringLiteral("gm did not finish");
    if (gm.exitStatus() != QProcess::NormalExit || gm.exitCode() != 0) {
        const QString error = QString::fromLocal8Bit(gm.readAllStandardError()).trimmed();
        // When gm fails without writing to standard error, a fixed text is returned so that a
        // failure never comes back empty.
        return error.isEmpty() ? QStringLiteral("gm failed") : error;
    }
    return {};
}

QImage gmDecode(const QString& file, bool onWhite) {
    QProcess gm;
    // The first picture; PhotoCD numbers its resolutions as pictures, and gm's default is the base.
    const QString first =
        file.endsWith(QLatin1String(".pcd")) ? file : file + QStringLiteral("[0]");
    QStringList arguments{QStringLiteral("convert"), first};
    if (onWhite)
        arguments << QStringLiteral("-background") << QStringLiteral("white")
                  << QStringLiteral("-flatten");
    // "-depth 8" with "ppm:-" makes gm write a binary P6 file with maximum value 255 to standard
    // output, which is the only form the parser below accepts.
    arguments << QStringLiteral("-depth") << QStringLiteral("8") << QStringLiteral("ppm:-");
    gm.start(QStringLiteral("gm"), arguments);
    if (!gm.waitForFinished(60000) || gm.exitCode() != 0) return {};
    const QByteArray out = gm.readAllStandardOutput();
    // P6 WIDTH HEIGHT 255 then the samples.
    int pos = 0, numbers[3] = {0, 0, 0};
    if (!out.startsWith("P6")) return {};
    pos = 2;
    // Reads width, height and maximum value in turn by skipping whitespace and then accumulating
    // digits; for "P6\n37 23\n255\n" the numbers are 37, 23, 255 and pos stops on the last
    // newline.
    for (int& n : numbers) {
        while (pos < out.size() && QByteArray(" \t\r\n").contains(out[pos]))
            ++pos;
        while (pos < out.size() && out[pos] >= '0' && out[pos] <= '9')
            n = n * 10 + (out[pos++] - '0');
    }
    // Skips the single whitespace byte after the maximum value; the samples begin right after it.
    ++pos;
    const int w = numbers[0], h = numbers[1];
    // qint64 keeps w*h*3 from overflowing int; a 37 x 23 picture needs 2553 sample bytes after
    // pos.
    if (numbers[2] != 255 || out.size() < pos + qint64(w) * h * 3) return {};
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        memcpy(image.scanLine(y), out.constData() + pos + qint64(y) * w * 3, size_t(w) * 3);
    return image;
}

QImage asRgb(const QImage& image) {
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_RGB888);
}

QString firstDifference(const QImage& actualImage, const QImage& expectedImage) {
    const QImage actual = asRgb(actualImage), expected = asRgb(expectedImage);
    if (actual.isNull() || expected.isNull()) return QStringLiteral("null picture");
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < actual.height(); ++y) {
        const uchar* a = actual.constScanLine(y);
        const uchar* e = expected.constScanLine(y);
        // A whole-row memcmp comes first; only a row that differs is scanned pixel by pixel, so
        // the reported pixel is the first in row-major order.
        if (memcmp(a, e, size_t(actual.width()) * 3) == 0) continue;
        for (int x = 0; x < actual.width(); ++x)
            if (memcmp(a + 3 * x, e + 3 * x, 3) != 0)
                return QStringLiteral("pixel (%1,%2) is %3,%4,%5, expected %6,%7,%8")
                    .arg(x)
                    .arg(y)
                    .arg(a[3 * x])
                    .arg(a[3 * x + 1])
                    .arg(a[3 * x + 2])
                    .arg(e[3 * x])
                    .arg(e[3 * x + 1])
                    .arg(e[3 * x + 2]);
    }
    return {};
}

QImage samplePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red ramps 0..255 across and green down; max(1, ...) avoids dividing by zero for a
            // width or height of 1. For width 37, x = 18 gives 18*255/36 = 127.
            int r = x * 255 / std::max(1, width - 1), g = y * 255 / std::max(1, height - 1);
            int b = (x * 7 + y * 13) % 256;
            // Every 5 x 4 block whose block column plus block row is a multiple of 5 becomes pure
            // red.
            if ((x / 5 + y / 4) % 5 == 0) r = 255, g = 0, b = 0; // saturated patches
            image.setPixel(x, y, qRgb(r, g, b));
        }
    return image;
}

bool haveProgram(const QString& name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

QString runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Merged channels let readAll return the program's errors and output together in the failure
    // message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
    return {};
}

int largestDifference(const QImage& a, const QImage& b, QPoint* where) {
    const QImage x = asRgb(a), y = asRgb(b);
    // Two null pictures both have size 0 x 0, so they give 0, not -1.
    if (x.size() != y.size()) return -1;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        // Walks the row's bytes; i / 3 is the pixel column, and `where` changes only on a strictly
        // larger difference, so it keeps the first pixel with the maximum.
        for (int i = 0; i < x.width() * 3; ++i)
            if (std::abs(p[i] - q[i]) > largest) {
                largest = std::abs(p[i] - q[i]);
                if (where) *where = {i / 3, row};
            }
    }
    return largest;
}

QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool errorReportMentions(const QString& routine, const QString& file, const QString& saying) {
    QFile report(imaging::errorReportPath());
    if (!report.open(QIODevice::ReadOnly)) return false;
    // A line counts only when it starts with "routine file: " and has text after that prefix; an
    // empty `saying` matches any such line, since every string contains the empty string.
    const QString prefix = routine + QLatin1Char(' ') + file + QStringLiteral(": ");
    for (const QByteArray& line : report.readAll().split('\n'))
        if (QString::fromUtf8(line).startsWith(prefix) &&
            QString::fromUtf8(line).size() > prefix.size() &&
            QString::fromUtf8(line).contains(saying))
            return true;
    return false;
}

} // namespace iotest
