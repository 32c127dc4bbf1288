// WriteDIBToFile: BMP at the picture's own depth, TIFF with each of the six compressions, round
// trips through ReadFileIntoDIB, files that outside readers (Qt, GraphicsMagick, libtiff's
// tiffinfo) open, failed writes that keep the old file (a full device among them, on a tmpfs
// of a mount namespace of its own), and bursts of writes that readers only see complete.
#include "held.h"
#include "imaging/dib.h"
#include "imaging/error_report.h"
#include "imaging/file_removal.h"
#include "imaging/writers/write_tiff.h"
#include "read_support.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/statvfs.h>
#include <tiffio.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace imaging;
using namespace iotest;

namespace {

// The pictures of the round trips, by name: sizes that need row padding, 1 x 1, palettes of
// every depth, two colours that are not black and white.
QImage picture(const QString& kind) {
    if (kind == "true colour") return samplePicture(37, 23);
    if (kind == "true colour 1x1") return samplePicture(1, 1);
    if (kind == "true colour black white") {
        QImage image(11, 3, QImage::Format_BGR888);
        image.fill(Qt::white);
        image.setPixel(4, 1, qRgb(0, 0, 0));
        return image;
    }
    if (kind == "true colour two colours") {
        QImage image(11, 3, QImage::Format_BGR888);
        image.fill(QColor(10, 20, 30));
        image.setPixel(4, 1, qRgb(250, 240, 230));
        return image;
    }
    QImage indexed(13, 7, QImage::Format_Indexed8);
    int colours = kind == "palette 200"  ? 200
                  : kind == "palette 16" ? 16
                  : kind == "palette 5"  ? 5
                                         : 2;
    QVector<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb(i * 37 % 256, i * 91 % 256, 255 - i);
    if (kind == "palette 2 red blue") table = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
    indexed.setColorTable(table);
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, uint((x * 3 + y * 5) % colours));
    if (kind == "mono black white" || kind == "mono red blue") {
        QImage mono(17, 5, QImage::Format_Mono);
        mono.setColorTable(kind == "mono red blue"
                               ? QVector<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}
                               : QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < mono.height(); ++y)
            for (int x = 0; x < mono.width(); ++x)
                mono.setPixel(x, y, uint((x + y) % 3 == 0));
        return mono;
    }
    return indexed;
}

int bmpBits(const QString& kind) {
    if (kind.startsWith("true")) return 24;
    if (kind == "palette 200") return 8;
    if (kind == "palette 16" || kind == "palette 5") return 4;
    return 1;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QString tiffinfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("tiffinfo"), {path});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

const QStringList kKinds{"true colour",  "true colour 1x1",    "true colour two colours",
                         "palette 200",  "palette 16",         "palette 5",
                         "palette 2",    "palette 2 red blue", "mono black white",
                         "mono red blue"};

// Pages large enough for the TIFF writer to encode on several threads, in more chunks of strips
// than it holds at once, with odd widths; photo-like content with flat runs, so that every codec
// has both runs and detail to encode.
QImage largePicture(const QString& kind) {
    quint32 seed = 2024;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 28);
    };
    auto blob = [](int x, int y) { return ((x / 13) ^ (y / 11)) % 3 == 0; };
    if (kind == "true colour") {
        QImage image(1001, 700, QImage::Format_BGR888);
        for (int y = 0; y < image.height(); ++y) {
            uchar* s = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x, s += 3) {
                const bool flat = x < 300;
                s[0] = uchar(flat ? 40 : (x + noise()) & 255);
                s[1] = uchar(flat ? 90 : (y * 2 + noise()) & 255);
                s[2] = uchar(flat ? 200 : (x * 3 + y) & 255);
            }
        }
        return image;
    }
    if (kind == "true colour black white") {
        QImage image(2001, 2100, QImage::Format_BGR888);
        for (int y = 0; y < image.height(); ++y) {
            uchar* s = image.scanLine(y);
            for (int x = 0; x < image.width() * 3; x += 3)
                s[x] = s[x + 1] = s[x + 2] = blob(x / 3, y) ? 0 : 255;
        }
        return image;
    }
    if (kind.startsWith("mono")) {
        QImage mono(2001, 2100, QImage::Format_Mono);
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        mono.setColorTable(kind == "mono white black" ? QVector<QRgb>{white, black}
                                                      : QVector<QRgb>{black, white});
        mono.fill(0);
        for (int y = 0; y < mono.height(); ++y) {
            uchar* s = mono.scanLine(y);
            for (int x = 0; x < mono.width(); ++x)
                if (blob(x, y) != (noise() == 0)) s[x >> 3] |= uchar(0x80 >> (x & 7));
        }
        return mono;
    }
    // Palette pictures: 200 entries at 8 bits, 16 at 4 bits, black and white at 1 bit.
    const int colours = kind == "palette 200" ? 200 : kind == "palette 16" ? 16 : 2;
    QImage indexed(2001, colours == 2 ? 2100 : 1100, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb(i * 37 % 256, i * 91 % 256, 255 - i);
    if (colours == 2) table = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    indexed.setColorTable(table);
    for (int y = 0; y < indexed.height(); ++y) {
        uchar* s = indexed.scanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            s[x] = uchar(colours == 2 ? blob(x, y)
                         : x < 400    ? 3
                                      : (x / 7 + y / 5 + noise()) % colours);
    }
    return indexed;
}

// The folder of the small device, in the child process that sees one (onSmallDevice).
constexpr char kSmallDevice[] = "LUMBRADO_SMALL_DEVICE";

// Bytes of the device's blocks in use.
qint64 usedBytes(const QString& folder) {
    struct statvfs s;
    if (::statvfs(QFile::encodeName(folder).constData(), &s) != 0) return -1;
    return qint64(s.f_blocks - s.f_bfree) * qint64(s.f_frsize);
}

// True in a child process that sees a tmpfs of `size` (mount's size= value) at
// qEnvironmentVariable(kSmallDevice). Elsewhere, runs the current test function and data row
// again in such a child, records its outcome as this row's, and gives false. The child has a
// mount namespace of its own (unshare), so the mount is seen by nobody else and goes with it.
bool onSmallDevice(const QString& folder, const char* size) {
    if (!qEnvironmentVariableIsEmpty(kSmallDevice)) return true;
    if (QStandardPaths::findExecutable("unshare").isEmpty()) {
        QTest::qSkip("unshare is not installed", __FILE__, __LINE__);
        return false;
    }
    QDir().mkpath(folder);
    QString row = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag()) row += ':' + QString::fromUtf8(QTest::currentDataTag());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kSmallDevice, folder);
    child.setProcessEnvironment(environment);
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=%1 small \"$0\" || exit 0; echo ready; exec \"$@\"")
            .arg(size);
    child.start(QStringLiteral("unshare"),
                {"--user", "--map-root-user", "--mount", "sh", "-c", script, folder,
                 QCoreApplication::applicationFilePath(), row});
    if (!child.waitForFinished(120000)) {
        QTest::qFail("the child did not finish", __FILE__, __LINE__);
        return false;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!output.startsWith(QStringLiteral("ready\n")))
        QTest::qSkip("no tmpfs of its own can be mounted here", __FILE__, __LINE__);
    else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        QTest::qFail(qPrintable(output.mid(6)), __FILE__, __LINE__);
    return false;
}

// The folder and the files in it this process holds open.
QStringList openFilesIn(const QString& folder) {
    QStringList open;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd :
         fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == canonical || fd.symLinkTarget().startsWith(canonical + '/'))
            open << fd.symLinkTarget();
    return open;
}

} // namespace

class TestWriteFormats : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;

    QString path(const QString& name) const { return folder_.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // Every picture through every code it accepts comes back with the same pixels; BMP keeps the
    // palette and its size, TIFF keeps palette pictures palette pictures.
    void roundTrip_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        for (const QString& kind : kKinds)
            for (int code : {0, 16, 17, 19})
                QTest::newRow(qPrintable(QStringLiteral("%1, code %2").arg(kind).arg(code)))
                    << kind << code;
        for (const char* kind : {"true colour black white", "mono black white"})
            for (int code : {18, 20, 21})
                QTest::newRow(qPrintable(QStringLiteral("%1, code %2").arg(kind).arg(code)))
                    << QString(kind) << code;
    }
    void roundTrip() {
        QFETCH(QString, kind);
        QFETCH(int, code);
        const QImage original = picture(kind);
        const Held dib(DIBFromImage(original));
        QVERIFY(dib.dib != 0);
        const QString file = path(QStringLiteral("round.%1").arg(code == 0 ? "bmp" : "tif"));
        QVERIFY(WriteDIBToFile(dib.dib, file, code) != 0);
        const Held back(ReadFileIntoDIB(file));
        QVERIFY(back.dib != 0);
        const QImage read = DIBImage(back.dib);
        QCOMPARE(firstDifference(read, original), QString());
        const bool palette = original.format() == QImage::Format_Indexed8 ||
                             original.format() == QImage::Format_Mono;
        QCOMPARE(read.format() != QImage::Format_BGR888,
                 palette || code == 18 || code == 20 || code == 21);
        if (code == 0) QCOMPARE(read.colorCount(), original.colorCount());
    }

    // The fax codes write two-colour pictures black and white: the darker colour black.
    void faxCodesWriteBlackAndWhite_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("huffman") << 18;
        QTest::newRow("group 3") << 20;
        QTest::newRow("group 4") << 21;
    }
    void faxCodesWriteBlackAndWhite() {
        QFETCH(int, code);
        const QImage original = picture("palette 2 red blue");
        const Held dib(DIBFromImage(original));
        const QString file = path(QStringLiteral("fax.tif"));
        QVERIFY(WriteDIBToFile(dib.dib, file, code) != 0);
        const QImage read = DIBImage(ReadFileIntoDIB(file));
        QCOMPARE(read.format(), QImage::Format_Mono);
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x)
                QCOMPARE(read.pixel(x, y), original.pixel(x, y) == qRgb(0, 0, 255)
                                               ? qRgb(0, 0, 0)
                                               : qRgb(255, 255, 255));
    }

    // The BMP header carries the picture's own depth and palette size, and other readers open it.
    void bmpDepthAndOtherReaders_data() {
        QTest::addColumn<QString>("kind");
        for (const QString& kind : kKinds)
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void bmpDepthAndOtherReaders() {
        QFETCH(QString, kind);
        const QImage original = picture(kind);
        const Held dib(DIBFromImage(original));
        const QString file = path(QStringLiteral("depth.bmp"));
        QVERIFY(WriteDIBToFile(dib.dib, file, FormatBmp) != 0);
        const QByteArray bytes = readAll(file);
        QVERIFY(bytes.size() >= 54);
        auto le = [&](int at, int n) {
            quint32 v = 0;
            for (int i = n - 1; i >= 0; --i)
                v = v << 8 | uchar(bytes[at + i]);
            return v;
        };
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(le(2, 4), quint32(bytes.size()));
        QCOMPARE(le(14, 4), 40u);
        QCOMPARE(int(le(28, 2)), bmpBits(kind));
        QCOMPARE(int(le(46, 4)), kind.startsWith("true") ? 0 : original.colorCount());
        const quint32 rowBytes = (quint32(original.width()) * le(28, 2) + 31) / 32 * 4;
        QCOMPARE(quint32(bytes.size()), le(10, 4) + rowBytes * quint32(original.height()));
        QCOMPARE(firstDifference(QImage(file, "BMP"), original), QString());
        // gm refuses 24-bit bitmaps under 64 bytes ("Unexpected end-of-file"), valid as they are.
        if (haveGraphicsMagick() && bytes.size() >= 64)
            QCOMPARE(firstDifference(gmDecode(file), original), QString());
    }

    // libtiff's own tool names the compression of each code; GraphicsMagick reads the pixels back.
    void tiffCompressions_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("16 lzw") << 16 << "true colour"
                                << "LZW";
        QTest::newRow("16 lzw palette") << 16 << "palette 200"
                                        << "LZW";
        QTest::newRow("17 none") << 17 << "true colour"
                                 << "None";
        QTest::newRow("18 huffman") << 18 << "mono black white"
                                    << "CCITT RLE";
        QTest::newRow("19 packbits") << 19 << "palette 16"
                                     << "PackBits";
        QTest::newRow("20 group 3") << 20 << "mono black white"
                                    << "CCITT Group 3";
        QTest::newRow("21 group 4") << 21 << "palette 2"
                                    << "CCITT Group 4";
    }
    void tiffCompressions() {
        QFETCH(int, code);
        QFETCH(QString, kind);
        QFETCH(QString, scheme);
        if (QStandardPaths::findExecutable("tiffinfo").isEmpty())
            QSKIP("tiffinfo is not installed");
        const QImage original = picture(kind);
        const Held dib(DIBFromImage(original));
        const QString file = path(QStringLiteral("scheme.tif"));
        QVERIFY(WriteDIBToFile(dib.dib, file, code) != 0);
        const QString info = tiffinfo(file);
        QVERIFY2(info.contains(QStringLiteral("Compression Scheme: %1\n").arg(scheme)),
                 qPrintable(info));
        if (haveGraphicsMagick() && code != 18 && code != 20 && code != 21)
            QCOMPARE(firstDifference(gmDecode(file), original), QString());
    }

    // Large pages through every code: libtiff's tool sees an ordinary page of several strips in
    // the code's compression, and both the library's reader and Qt's libtiff-based reader give
    // back every pixel.
    void largePagesRoundTrip_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("scheme");
        const QList<QPair<int, QString>> colourCodes{{16, "LZW"}, {17, "None"}, {19, "PackBits"}};
        const QList<QPair<int, QString>> faxCodes{
            {18, "CCITT RLE"}, {20, "CCITT Group 3"}, {21, "CCITT Group 4"}};
        for (const QString kind : {"true colour", "palette 200", "palette 16", "mono black white"})
            for (const auto& [code, scheme] : colourCodes)
                QTest::newRow(qPrintable(QStringLiteral("%1, code %2").arg(kind).arg(code)))
                    << kind << code << scheme;
        // Each fax code, and Group 4 from each way of making bilevel rows.
        for (const auto& [code, scheme] : faxCodes)
            QTest::newRow(qPrintable(QStringLiteral("mono black white, code %1").arg(code)))
                << "mono black white" << code << scheme;
        for (const QString kind : {"mono white black", "palette 2", "true colour black white"})
            QTest::newRow(qPrintable(QStringLiteral("%1, code 21").arg(kind)))
                << kind << 21 << "CCITT Group 4";
    }
    void largePagesRoundTrip() {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QFETCH(QString, scheme);
        const QImage original = largePicture(kind);
        const Held dib(DIBFromImage(original));
        QVERIFY(dib.dib != 0);
        const QString file = path(QStringLiteral("large.tif"));
        QVERIFY(WriteDIBToFile(dib.dib, file, code) != 0);
        const Held back(ReadFileIntoDIB(file));
        QVERIFY(back.dib != 0);
        QCOMPARE(firstDifference(DIBImage(back.dib), original), QString());
        if (QImageReader::supportedImageFormats().contains("tiff"))
            QCOMPARE(firstDifference(QImage(file, "TIFF"), original), QString());
        if (QStandardPaths::findExecutable("tiffinfo").isEmpty()) return;
        const QString info = tiffinfo(file);
        QVERIFY2(info.contains(QStringLiteral("Compression Scheme: %1\n").arg(scheme)),
                 qPrintable(info));
        const QRegularExpressionMatch rows =
            QRegularExpression(QStringLiteral("Rows/Strip: (\\d+)")).match(info);
        QVERIFY2(rows.hasMatch(), qPrintable(info));
        QVERIFY(rows.captured(1).toInt() * 8 < original.height());
    }

    // A device that fails in the middle of a page gives its reason back, whether the page is
    // encoded on one thread or on several.
    void tiffWriteErrorGivesTheReason_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("compression");
        QTest::newRow("small lzw") << "small" << COMPRESSION_LZW;
        QTest::newRow("large lzw") << "true colour" << COMPRESSION_LZW;
        QTest::newRow("large packbits") << "palette 200" << COMPRESSION_PACKBITS;
        QTest::newRow("large none") << "true colour" << COMPRESSION_NONE;
        QTest::newRow("large group 4") << "mono black white" << COMPRESSION_CCITTFAX4;
    }
    void tiffWriteErrorGivesTheReason() {
        QFETCH(QString, kind);
        QFETCH(int, compression);
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly)) QSKIP("no /dev/full here");
        const QImage picture = kind == "small" ? samplePicture(37, 23) : largePicture(kind);
        QString reason = writers::writeTiff(picture, full, compression);
        if (reason.isEmpty() && !full.flush()) reason = full.errorString(); // caught on flush
        QVERIFY(!reason.isEmpty());
        QVERIFY2(reason.contains(QStringLiteral("space"), Qt::CaseInsensitive), qPrintable(reason));
    }

    // The fax codes refuse pictures of more than two colours, and the old file stays.
    void faxCodesRefuseMoreThanTwoColours_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("kind");
        for (int code : {18, 20, 21}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 palette 5").arg(code)))
                << code << "palette 5";
            QTest::newRow(qPrintable(QStringLiteral("%1 true colour").arg(code)))
                << code << "true colour";
        }
    }
    void faxCodesRefuseMoreThanTwoColours() {
        QFETCH(int, code);
        QFETCH(QString, kind);
        const Held dib(DIBFromImage(picture(kind)));
        const QString file = path(QStringLiteral("refused.tif"));
        QVERIFY(writeFile(file, "old content"));
        QCOMPARE(int(WriteDIBToFile(dib.dib, file, code)), 0);
        QCOMPARE(readAll(file), QByteArray("old content"));
        QVERIFY(errorReportMentions(QStringLiteral("WriteDIBToFile"), file));
        QCOMPARE(
            QDir(folder_.path()).entryList({"refused.tif*"}, QDir::Files | QDir::Hidden).size(), 1);
    }

    void unknownCodesAndHandlesRefused_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("validHandle");
        QTest::newRow("code 1") << 1 << true;
        QTest::newRow("code 15") << 15 << true;
        QTest::newRow("code 22") << 22 << true;
        QTest::newRow("code -1") << -1 << true;
        QTest::newRow("handle 0") << 0 << false;
    }
    void unknownCodesAndHandlesRefused() {
        QFETCH(int, code);
        QFETCH(bool, validHandle);
        const Held dib(validHandle ? DIBFromImage(picture("true colour")) : 0);
        const QString file = path(QStringLiteral("unknown.bmp"));
        QFile::remove(file);
        QCOMPARE(int(WriteDIBToFile(dib.dib, file, code)), 0);
        QVERIFY(!QFile::exists(file));
        if (validHandle) QVERIFY(errorReportMentions(QStringLiteral("WriteDIBToFile"), file));
        // Over an older file, which stays as it was.
        QVERIFY(writeFile(file, "old content"));
        QCOMPARE(int(WriteDIBToFile(dib.dib, file, code)), 0);
        QCOMPARE(readAll(file), QByteArray("old content"));
    }

    // A write that cannot finish leaves the old file as it was, and no stray file beside it.
    void failedWriteKeepsOldFile_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("code");
        for (const char* situation : {"missing folder", "read-only folder", "target is a folder"}) {
            QTest::newRow(situation) << situation << int(FormatBmp);
            QTest::newRow(qPrintable(QStringLiteral("%1, TIFF").arg(situation)))
                << situation << int(FormatTiffLzw);
        }
    }
    void failedWriteKeepsOldFile() {
        QFETCH(QString, situation);
        QFETCH(int, code);
        const Held dib(DIBFromImage(picture("true colour")));
        const QString dir =
            path(QStringLiteral("%1 %2").arg(situation).arg(code)).replace(' ', '_');
        QDir().mkpath(dir);
        QString file = dir + "/picture.bmp";
        bool immutable = false;
        if (situation == "missing folder") file = dir + "/absent/picture.bmp";
        if (situation == "target is a folder") QDir().mkpath(file);
        if (situation == "read-only folder") {
            QVERIFY(writeFile(file, "old content"));
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
            if (::access(QFile::encodeName(dir).constData(), W_OK) == 0) {
                // Permissions do not bind root: make the folder immutable instead.
                immutable = QProcess::execute("chattr", {"+i", dir}) == 0;
                if (!immutable) {
                    QFile::setPermissions(dir,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                    QSKIP("cannot make a read-only folder here");
                }
            }
        }
        const int status = WriteDIBToFile(dib.dib, file, code);
        if (immutable) QProcess::execute("chattr", {"-i", dir});
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(status, 0);
        QVERIFY(errorReportMentions(QStringLiteral("WriteDIBToFile"), file));
        if (situation == "read-only folder") {
            QCOMPARE(readAll(file), QByteArray("old content"));
            QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1);
        }
    }

    // A good write replaces the old content completely.
    void writeReplacesOldFile() {
        const QString file = path(QStringLiteral("replaced.bmp"));
        QVERIFY(writeFile(file, QByteArray(100000, 'x')));
        const Held dib(DIBFromImage(picture("true colour 1x1")));
        QVERIFY(WriteDIBToFile(dib.dib, file, FormatBmp) != 0);
        QCOMPARE(readAll(file).size(), 14 + 40 + 4);
    }

    // On a device too small for the new file, the write fails with the device's reason, the old
    // file stays and nothing is left beside it.
    void fullDeviceKeepsOldFile_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("BMP") << int(FormatBmp);
        QTest::newRow("TIFF") << int(FormatTiffNone);
    }
    void fullDeviceKeepsOldFile() {
        QFETCH(int, code);
        if (!onSmallDevice(path(QStringLiteral("full %1").arg(code)), "256k")) return;
        const QString device = qEnvironmentVariable(kSmallDevice);
        const QString file = device + QStringLiteral("/picture.%1").arg(code ? "tif" : "bmp");
        QVERIFY(writeFile(file, "old content"));
        const Held dib(DIBFromImage(samplePicture(400, 300))); // 360 KB
        QCOMPARE(int(WriteDIBToFile(dib.dib, file, code)), 0);
        QCOMPARE(readAll(file), QByteArray("old content"));
        QCOMPARE(QDir(device).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QVERIFY(errorReportMentions(QStringLiteral("WriteDIBToFile"), file));
        QFile report(errorReportPath());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray last = report.readAll().trimmed().split('\n').last();
        QVERIFY2(last.toLower().contains("space"), last.constData());
    }

    // A device with room for two pictures and a half takes a burst of writes: the files they
    // replaced are given back before a write gives up for want of space, even while the
    // background is still busy with another file (a large one, synced to the real disk). Once
    // the background work is waited for, only the last picture takes room.
    void burstOnNearlyFullDevice() {
        if (!onSmallDevice(path(QStringLiteral("nearly full")), "256k")) return;
        const QString device = qEnvironmentVariable(kSmallDevice);
        const QString file = device + QStringLiteral("/tmp.bmp");
        QList<QImage> pictures;
        std::vector<std::unique_ptr<Held>> dibs;
        for (int i = 0; i < 6; ++i) {
            pictures << samplePicture(190, 180); // 100 KB in the file
            pictures.last().setPixel(i, i, qRgb(1, 2, 3));
            dibs.push_back(std::make_unique<Held>(pictures.last()));
        }
        QVERIFY(WriteDIBToFile(dibs[0]->dib, file, FormatBmp) != 0);
        QVERIFY(FlushPendingWrites());
        const Held large(DIBFromImage(samplePicture(3000, 2000)));
        QVERIFY(WriteDIBToFile(large.dib, path(QStringLiteral("large.bmp")), FormatBmp) != 0);
        for (int i = 1; i < 6; ++i)
            QVERIFY2(WriteDIBToFile(dibs[size_t(i)]->dib, file, FormatBmp) != 0,
                     qPrintable(QStringLiteral("write %1").arg(i)));
        QCOMPARE(firstDifference(QImage(file, "BMP"), pictures.last()), QString());
        QVERIFY(FlushPendingWrites());
        QVERIFY(usedBytes(device) < 2 * QFileInfo(file).size());
        QCOMPARE(QDir(device).entryList(QDir::Files | QDir::Hidden), QStringList{"tmp.bmp"});
    }

    // While a burst of writes replaces one file, a reader of that path only ever finds one of
    // the pictures, complete; the last one stays. Waiting for the background work leaves no file
    // of the folder open, the replaced ones included, even when it was still busy with a large
    // file written in the middle of the burst.
    void burstOfWritesKeepsEveryReadComplete() {
        const QString dir = path(QStringLiteral("burst"));
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/tmp.bmp");
        QList<QImage> pictures;
        QSet<QByteArray> complete; // every file a reader may find
        for (int i = 0; i < 12; ++i) {
            pictures << samplePicture(300, 100 + 20 * i).mirrored(i % 2, false);
            const Held dib(DIBFromImage(pictures.last()));
            const QString alone = dir + QStringLiteral("/alone.bmp");
            QVERIFY(WriteDIBToFile(dib.dib, alone, FormatBmp) != 0);
            complete << readAll(alone);
            QFile::remove(alone);
        }
        QVERIFY(writeFile(file, *complete.begin()));
        std::atomic<bool> stop = false;
        std::atomic<int> reads = 0;
        QByteArray wrong;
        std::thread reader([&] {
            do {
                const QByteArray bytes = readAll(file);
                if (!complete.contains(bytes) && wrong.isEmpty())
                    wrong = "a file of " + QByteArray::number(bytes.size()) + " bytes";
                ++reads;
            } while (!stop);
        });
        const Held large(DIBFromImage(samplePicture(3000, 2000)));
        for (const QImage& image : pictures) {
            const Held dib(DIBFromImage(image));
            QVERIFY(WriteDIBToFile(dib.dib, file, FormatBmp) != 0);
            if (&image == &pictures[10])
                QVERIFY(WriteDIBToFile(large.dib, dir + QStringLiteral("/large.bmp"), 0) != 0);
        }
        stop = true;
        reader.join();
        QVERIFY(FlushPendingWrites());
        QCOMPARE(openFilesIn(dir), QStringList());
        QVERIFY2(wrong.isEmpty(), wrong.constData());
        QVERIFY(reads > 0);
        QCOMPARE(firstDifference(QImage(file, "BMP"), pictures.last()), QString());
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"large.bmp", "tmp.bmp"}));
    }

    // A removal takes the name away at once, even while the background is busy with a large
    // file; the file itself is let go once the background work is waited for. A symbolic link
    // goes and its file stays; a missing name is a failure that changes nothing.
    void removalLeavesTheFileToTheBackground_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("removed");
        QTest::newRow("file") << "file" << true;
        QTest::newRow("symbolic link") << "link" << true;
        QTest::newRow("missing name") << "missing" << false;
    }
    void removalLeavesTheFileToTheBackground() {
        QFETCH(QString, what);
        QFETCH(bool, removed);
        const QString dir = path(QStringLiteral("removal ") + what);
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/tapm.bmp");
        const QString link = dir + QStringLiteral("/link.bmp");
        const Held dib(DIBFromImage(samplePicture(300, 200)));
        QVERIFY(WriteDIBToFile(dib.dib, file, FormatBmp) != 0);
        QVERIFY(QFile::link(file, link));
        const Held large(DIBFromImage(samplePicture(3000, 2000)));
        QVERIFY(WriteDIBToFile(large.dib, path(QStringLiteral("busy.bmp")), FormatBmp) != 0);
        const QString name = what == "file" ? file : what == "link" ? link : dir + "/none.bmp";
        QCOMPARE(RemoveFileLater(name), removed);
        QVERIFY(!QFileInfo::exists(name) && !QFileInfo(name).isSymLink());
        QCOMPARE(QFileInfo::exists(file), what != "file");
        QVERIFY(FlushPendingWrites());
        QCOMPARE(openFilesIn(dir), QStringList());
        if (what != "file")
            QCOMPARE(firstDifference(QImage(file, "BMP"), samplePicture(300, 200)), QString());
    }

    // A write through a symbolic link replaces the file the link names and leaves the link; a
    // replaced file keeps its permissions.
    void replacedFileKeepsLinkAndPermissions() {
        const QString dir = path(QStringLiteral("linked"));
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/picture.bmp");
        const QString link = dir + QStringLiteral("/link.bmp");
        QVERIFY(writeFile(file, "old content"));
        const QFile::Permissions permissions =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(file, permissions));
        QVERIFY(QFile::link(file, link));
        const Held dib(DIBFromImage(picture("true colour")));
        QVERIFY(WriteDIBToFile(dib.dib, link, FormatBmp) != 0);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(firstDifference(QImage(file, "BMP"), picture("true colour")), QString());
        const QFile::Permissions forThisUser = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFile::permissions(file) & ~forThisUser, permissions);
    }
};

QTEST_GUILESS_MAIN(TestWriteFormats)
#include "tst_write_formats.moc"
