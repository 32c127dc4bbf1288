// dibtool: one image-library routine on one file, from the command line, for scripts,
// benchmarks and checks. Reads with ReadFileIntoDIB, runs the routine, writes with
// WriteDIBToFile and waits for the output to be on the disk. Exit status 0 done, 1 the routine
// gave 0 or the write failed (the reason on standard error, the detail in ilerr.out), 2 a wrong
// command line; --help and --version print the usage or the version on standard output, 0.
//
// No QCoreApplication: QImage and the image readers work without one, and leaving it out keeps
// the start fast.
//
// The library puts big pictures on large pages itself, so dibtool needs no allocator setting.
#include "command_line.h"

#include "imaging/dib.h"
#include "imaging/error_report.h"
#include "platform/command_line.h"

#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

void printError(const QString& text) {
    std::fputs(qPrintable(QStringLiteral("dibtool: ") + text + '\n'), stderr);
}

// The last line of the library's error report: the reason of the failure just seen.
QString lastReportedFailure() {
    QFile report(imaging::errorReportPath());
    if (!report.open(QIODevice::ReadOnly)) return {};
    const qint64 size = report.size();
    report.seek(std::max<qint64>(0, size - 4096));
    const QList<QByteArray> lines = report.readAll().trimmed().split('\n');
    return lines.isEmpty() ? QString() : QString::fromUtf8(lines.last());
}

int failed(const QString& what) {
    const QString reason = lastReportedFailure();
    printError(reason.isEmpty() ? what : what + QStringLiteral(": ") + reason);
    return 1;
}

imaging::DibHandle runRoutine(const tools::Command& c, imaging::DibHandle in) {
    using namespace imaging;
    const auto& n = c.numbers;
    if (c.name == QLatin1String("convert")) return CopyDIB(in);
    if (c.name == QLatin1String("rotate")) return RotateDIB(in, n[0]);
    if (c.name == QLatin1String("mirror")) return MirrorDIB(in, -1);
    if (c.name == QLatin1String("reduce")) return ReduceDIB(in, n[0], -1);
    if (c.name == QLatin1String("zoom")) return ZoomDIB(in, n[0], n[1]);
    if (c.name == QLatin1String("brighten")) return BrightenDIB(in, n[0]);
    if (c.name == QLatin1String("smooth")) return SmoothDIB(in, 1);
    if (c.name == QLatin1String("gray")) return GrayDIB(in);
    if (c.name == QLatin1String("halftone")) return HalftoneDIB(in);
    if (c.name == QLatin1String("expand")) return ExpandToTrueDIB(in);
    if (c.name == QLatin1String("clip")) return ClipDIB(in, n[0], n[1], n[2], n[3]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    switch (tools::textRequest(arguments)) {
    case tools::TextRequest::Help:
        std::fputs(qPrintable(tools::usageText()), stdout);
        return 0;
    case tools::TextRequest::Version:
        std::fputs(qPrintable(QStringLiteral("dibtool ") + platform::ProgramVersion() + '\n'),
                   stdout);
        return 0;
    case tools::TextRequest::None:
        break;
    }
    QString error;
    const std::optional<tools::Command> command = tools::parseCommandLine(arguments, &error);
    if (!command) {
        printError(error);
        std::fputs(qPrintable(tools::usageText()), stderr);
        return 2;
    }
    const tools::Command& c = *command;
    const imaging::DibHandle in = imaging::ReadFileIntoDIB(c.input);
    if (!in) return failed(QStringLiteral("cannot read %1").arg(c.input));
    // A picture read past damaged data is used, and the user is told what the reader recovered
    // from: a script must not take it for a clean read.
    if (const QString warning = imaging::TakeFailureReason(); !warning.isEmpty())
        printError(warning);
    if (c.name == QLatin1String("info")) {
        const QImage picture = imaging::DIBImage(in);
        const int palette =
            picture.format() == QImage::Format_BGR888 ? 0 : int(picture.colorCount());
        std::printf("%d %d %d %d\n", picture.width(), picture.height(),
                    imaging::DIBBitsPerPixel(in), palette);
        return 0;
    }
    imaging::DibHandle out = 0;
    if (c.name == QLatin1String("merge")) {
        const imaging::DibHandle overlay = imaging::ReadFileIntoDIB(c.overlay);
        if (!overlay) return failed(QStringLiteral("cannot read %1").arg(c.overlay));
        out = imaging::MergeDIB(in, overlay, c.numbers[0], c.numbers[1]);
    } else {
        out = runRoutine(c, in);
    }
    if (!out) return failed(QStringLiteral("%1 failed").arg(c.name));
    if ((imaging::WriteDIBToFile(out, c.output, c.formatCode) & 0xffff) == 0)
        return failed(QStringLiteral("cannot write %1").arg(c.output));
    // A script goes on once dibtool is done, perhaps deleting the source: the output has to be
    // on the disk by then, as it was when every write synced before returning.
    if (!imaging::FlushPendingWrites())
        return failed(QStringLiteral("cannot write %1").arg(c.output));
    return 0;
}
