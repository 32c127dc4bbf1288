#pragma once

// Helpers of the reader and writer suites: reference decodes by GraphicsMagick, run as an outside
// program, and pixel comparisons in RGB.

#include <QImage>
#include <QString>
#include <QStringList>

namespace iotest {

// True when `gm` can be started.
bool haveGraphicsMagick();

// Runs "gm convert ARGS..."; returns its standard error when it fails, else an empty string.
QString gmConvert(const QStringList& arguments);

// The first picture of a file as GraphicsMagick decodes it, in RGB888; null when it cannot.
// onWhite: transparent parts laid on white, as ReadFileIntoDIB shows the formats that carry
// alpha (PNG, GIF, Targa, TIFF, WebP, icons); otherwise the fourth byte is dropped.
QImage gmDecode(const QString& file, bool onWhite = false);

// A picture in RGB888, whatever its format.
QImage asRgb(const QImage& image);

// Empty when both pictures have the same size and RGB values, else where they first differ.
QString firstDifference(const QImage& actual, const QImage& expected);

// A small photo-like picture: gradients, a few saturated patches, odd width.
QImage samplePicture(int width = 37, int height = 23);

// True when the program can be started (it is on PATH).
bool haveProgram(const QString& name);

// Runs a program and waits for it (two minutes at most); its messages when it fails, else an
// empty string.
QString runProgram(const QString& program, const QStringList& arguments);

// The largest difference of a colour channel between two pictures of the same size, compared
// in RGB; -1 when their sizes differ. `where`: the first pixel with that difference.
int largestDifference(const QImage& a, const QImage& b, QPoint* where = nullptr);

// A whole file's bytes (empty when it cannot be read), and a file written whole.
QByteArray readFileBytes(const QString& path);
bool writeFileBytes(const QString& path, const QByteArray& bytes);

// True when ilerr.out holds a line naming the routine and the file (and holding `saying`).
bool errorReportMentions(const QString& routine, const QString& file, const QString& saying = {});

} // namespace iotest
