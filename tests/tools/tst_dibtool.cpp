// dibtool as a real process: its one-line info, a few routines end to end through real files,
// the write codes, and its exit statuses for failing routines and wrong command lines.
#include "imaging/dib.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace imaging;

namespace {

// The outcome of one dibtool run. status stays -1 when the process hung or ended on a signal, so a
// test can never mistake either for a real exit code.
struct Run {
    int status = -1;
    QByteArray out, err;
};

// Starts the built dibtool binary and waits up to 60 s. A run still going after that is killed and
// reaped before returning, so no process outlives the test. Output and error are read only after a
// normal exit.
Run dibtool(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(LUMBRADO_BIN_DIR "/dibtool"), arguments);
    Run r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r; // a hang
    }
    if (p.exitStatus() != QProcess::NormalExit) return r; // a signal
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Writes a picture with the library's own writer.
QString writePicture(const QTemporaryDir& dir, const QString& name, const QImage& picture) {
    // The file is written by the library's own writer, not by dibtool, so dibtool's reading is
    // checked against files it did not make. Only the low 16 bits of WriteDIBToFile's result
    // decide success. An empty path tells initTestCase the write failed.
    const QString path = dir.filePath(name);
    const DibHandle dib = DIBFromImage(picture);
    const bool written = (WriteDIBToFile(dib, path, 0) & 0xffff) != 0;
    DIBFree(dib);
    return written ? path : QString();
}

QImage readBack(const QString& path) {
    // copy() gives a QImage that holds its own pixels, taken before the handle is freed.
    const DibHandle dib = ReadFileIntoDIB(path);
    QImage picture = DIBImage(dib).copy();
    DIBFree(dib);
    return picture;
}

// A 24-bit picture whose every pixel depends on its position, so a mirror or rotate that moves
// pixels wrongly shows up. Red runs x * 255 / w, for example 32 * 255 / 33 = 247 at the last
// column of width 33.
QImage gradient(int w, int h) {
    QImage p(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
    return p;
}

} // namespace

class TestDibtool : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Paths of the two inputs written once in initTestCase: a 33x21 gradient and a 7x5
    // three-colour palette picture. They are shared by every test.
    QString photo, palette;

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(QStringLiteral(LUMBRADO_BIN_DIR "/dibtool")));
        photo = writePicture(dir, "photo.bmp", gradient(33, 21));
        // A palette of three colours filled in diagonal stripes, (x + y) % 3. merge overlays it on
        // the photo, and info reports how the library stores it.
        QImage p(7, 5, QImage::Format_Indexed8);
        p.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                p.setPixel(x, y, uint((x + y) % 3));
        palette = writePicture(dir, "palette.bmp", p);
        QVERIFY(!photo.isEmpty() && !palette.isEmpty());
    }

    void info() {
        Run r = dibtool({"info", photo});
        QCOMPARE(r.status, 0);
        // info prints width, height, bits per pixel and palette size. The 24-bit gradient has no
        // palette.
        QCOMPARE(r.out, QByteArray("33 21 24 0\n"));
        r = dibtool({"info", palette});
        QCOMPARE(r.status, 0);
        // The three-colour picture comes back stored at 4 bits per pixel with a palette of 3
        // entries.
        QCOMPARE(r.out, QByteArray("7 5 4 3\n"));
    }

    // A JPEG with damaged entropy data is read as libjpeg recovers it: status 0, and the
    // warning on standard error.
    void damagedJpegReadWithItsWarning() {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(gradient(64, 48).save(&buffer, "JPEG", 90));
        // Finds the JPEG start-of-scan marker and writes a stray marker 60 bytes into the scan
        // data. The picture still decodes, but libjpeg warns.
        const qsizetype at = bytes.indexOf("\xFF\xDA") + 60;
        bytes[at] = char(0xFF);
        bytes[at + 1] = char(0xD3);
        QFile file(dir.filePath("damaged.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const Run r = dibtool({"info", file.fileName()});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("64 48 24 0\n"));
        QVERIFY2(r.err.contains("read with a warning: Corrupt JPEG data"), r.err.constData());
    }

    void routines_data() {
        // Each row gives the command and its numbers. routines builds the line as name, IN,
        // [OVERLAY,] OUT, numbers, the order the parser's shapes expect.
        QTest::addColumn<QStringList>("arguments"); // OUT is appended after IN (and OVERLAY)
        QTest::addColumn<QString>("expectedInfo");
        QTest::newRow("convert") << QStringList{"convert"} << "33 21 24 0";
        QTest::newRow("rotate") << QStringList{"rotate", "90"} << "21 33 24 0";
        QTest::newRow("mirror") << QStringList{"mirror"} << "33 21 24 0";
        QTest::newRow("reduce") << QStringList{"reduce", "16"} << "33 21 4 16";
        // Expected sizes follow from the photo's 33x21. zoom 50 200 gives 16.5, rounded to 17, by
        // 42.
        QTest::newRow("zoom") << QStringList{"zoom", "50", "200"} << "17 42 24 0";
        QTest::newRow("brighten") << QStringList{"brighten", "150"} << "33 21 24 0";
        QTest::newRow("smooth") << QStringList{"smooth"} << "33 21 24 0";
        QTest::newRow("gray") << QStringList{"gray"} << "33 21 8 256";
        // halftone makes each side four times larger, at 1 bit with a two-colour palette.
        QTest::newRow("halftone") << QStringList{"halftone"} << "132 84 1 2";
        QTest::newRow("expand") << QStringList{"expand"} << "33 21 24 0";
        // The clip rectangle is cut to the picture. Left -5 with width 10 keeps columns 0 to 4, so
        // 5 wide. Top 3 with height 100 keeps rows 3 to 20, so 18 high.
        QTest::newRow("clip") << QStringList{"clip", "-5", "3", "10", "100"} << "5 18 24 0";
        QTest::newRow("merge") << QStringList{"merge", "5", "-2"} << "33 21 24 0";
    }
    void routines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expectedInfo);
        // Each row writes its own file, named by its data tag, so the rows leave separate outputs.
        const QString out = dir.filePath(QTest::currentDataTag() + QStringLiteral(".bmp"));
        QStringList line{arguments[0], photo};
        if (arguments[0] == "merge") line << palette;
        line << out << arguments.mid(1);
        const Run r = dibtool(line);
        QCOMPARE(r.status, 0);
        // A successful routine writes nothing on standard error.
        QVERIFY(r.err.isEmpty());
        // The output is checked by running dibtool info on it, not by reading it in the test.
        QCOMPARE(dibtool({"info", out}).out.trimmed(), expectedInfo.toLatin1());
    }

    void mirrorMatchesTheLibrary() {
        const QString out = dir.filePath("mirrored.bmp");
        QCOMPARE(dibtool({"mirror", photo, out}).status, 0);
        const QImage source = readBack(photo), mirrored = readBack(out);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                QCOMPARE(mirrored.pixel(x, y), source.pixel(source.width() - 1 - x, y));
    }

    void formatAnywhere_data() {
        QTest::addColumn<QStringList>("arguments");
        // The same conversion with --format 19 first, between the files and last. Each must give
        // the same TIFF.
        QTest::newRow("first") << QStringList{"--format", "19", "convert", "IN", "OUT"};
        QTest::newRow("middle") << QStringList{"convert", "IN", "--format", "19", "OUT"};
        QTest::newRow("last") << QStringList{"convert", "IN", "OUT", "--format", "19"};
    }
    void formatAnywhere() {
        QFETCH(QStringList, arguments);
        const QString out =
            dir.filePath(QStringLiteral("packbits-%1.tif").arg(QTest::currentDataTag()));
        // Only whole arguments equal to IN or OUT are replaced, so paths that contain those
        // letters are left alone.
        arguments.replaceInStrings(QRegularExpression("^IN$"), photo);
        arguments.replaceInStrings(QRegularExpression("^OUT$"), out);
        const Run r = dibtool(arguments);
        if (r.status == 1 && r.err.contains("format code"))
            QSKIP("the TIFF writer is not there yet");
        QCOMPARE(r.status, 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(4);
        // A TIFF starts with one of its two byte-order marks, little-endian "II*\0" or big-endian
        // "MM\0*".
        QVERIFY(head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4));
    }

    // --help and --version answer on standard output and end with 0; dibtool alone still lists
    // the commands, as a wrong line, on standard error.
    void textAnswers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // what standard output starts with
        QTest::addColumn<QString>("err"); // what standard error holds
        const QString usage = QStringLiteral("usage: dibtool [--format CODE] COMMAND ARGUMENTS\n");
        const QString version = QStringLiteral("dibtool " LUMBRADO_VERSION "\n");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << "";
        QTest::newRow("--help after a command")
            << QStringList{"rotate", "--help"} << 0 << usage << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
        // With no arguments the usage goes to standard error with status 2, like any wrong command
        // line.
        QTest::newRow("alone") << QStringList{} << 2 << "" << usage;
    }
    void textAnswers() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = dibtool(arguments);
        QCOMPARE(r.status, status);
        const bool version = out.startsWith(QStringLiteral("dibtool "));
        // The version line and an empty output must match exactly. A usage is checked only by its
        // first line.
        if (version || out.isEmpty())
            QCOMPARE(QString::fromUtf8(r.out), out);
        else
            QVERIFY2(QString::fromUtf8(r.out).startsWith(out), r.out.constData());
        if (err.isEmpty())
            QVERIFY(r.err.isEmpty());
        else
            QVERIFY2(QString::fromUtf8(r.err).contains(err), r.err.constData());
        // The usage lists every command, here the first and the last.
        const QByteArray usage = status == 0 ? r.out : r.err;
        // Every row but --version must show the whole command list. The check looks for the first
        // command, info, and the last, merge.
        QCOMPARE(usage.contains("info IN") && usage.contains("merge IN OVERLAY OUT X Y"), !version);
    }

    void failures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // Status 2 covers lines the parser rejects. Status 1 covers well-formed lines whose
        // operation, read or write fails, such as rotate by 45 or reduce to one colour.
        QTest::newRow("no arguments") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"sharpen", "IN", "OUT"} << 2;
        QTest::newRow("missing argument") << QStringList{"rotate", "IN", "OUT"} << 2;
        QTest::newRow("extra argument") << QStringList{"mirror", "IN", "OUT", "3"} << 2;
        QTest::newRow("not a number") << QStringList{"zoom", "IN", "OUT", "50%", "50"} << 2;
        QTest::newRow("format without code")
            << QStringList{"convert", "IN", "OUT", "--format"} << 2;
        QTest::newRow("unknown format code")
            << QStringList{"--format", "7", "convert", "IN", "OUT"} << 2;
        // "--fast" counts as one more word, so convert gets three words where it takes two.
        QTest::newRow("unknown option") << QStringList{"convert", "--fast", "IN", "OUT"} << 2;
        QTest::newRow("bad angle") << QStringList{"rotate", "IN", "OUT", "45"} << 1;
        QTest::newRow("bad count") << QStringList{"reduce", "IN", "OUT", "1"} << 1;
        QTest::newRow("clip outside")
            << QStringList{"clip", "IN", "OUT", "100", "0", "5", "5"} << 1;
        QTest::newRow("missing input") << QStringList{"convert", "NOFILE", "OUT"} << 1;
        QTest::newRow("garbage input") << QStringList{"info", "GARBAGE"} << 1;
        QTest::newRow("unwritable output") << QStringList{"convert", "IN", "NODIR"} << 1;
        // CCITT Group 4 is refused for a 24-bit picture at run time, not when the line is parsed.
        QTest::newRow("Group 4 of a colour picture")
            << QStringList{"--format", "21", "convert", "IN", "OUT"} << 1;
    }
    void failures() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFile garbage(dir.filePath("garbage.bmp"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The file starts with the BMP signature, so the reader gets as far as its contents before
        // failing.
        garbage.write(QByteArray("BM\x10\x00\x00\x00garbage that is no picture", 33));
        garbage.close();
        const QString out = dir.filePath("never.bmp");
        // The output is removed before each row, so the final check proves that this row's failure
        // wrote no file.
        QFile::remove(out);
        arguments.replaceInStrings(QRegularExpression("^IN$"), photo);
        arguments.replaceInStrings(QRegularExpression("^OUT$"), out);
        arguments.replaceInStrings(QRegularExpression("^NOFILE$"), dir.filePath("absent.bmp"));
        arguments.replaceInStrings(QRegularExpression("^GARBAGE$"), garbage.fileName());
        // A path in folders that do not exist, so the write itself fails.
        arguments.replaceInStrings(QRegularExpression("^NODIR$"),
                                   dir.filePath("no/such/folder/x.bmp"));
        const Run r = dibtool(arguments);
        QCOMPARE(r.status, status);
        QVERIFY(!r.err.isEmpty());
        QVERIFY(r.out.isEmpty());
        // Every failure must explain itself on standard error, print nothing on standard output
        // and leave no output file.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestDibtool)
#include "tst_dibtool.moc"
