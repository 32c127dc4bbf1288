// Photos of phones and cameras: HEIC, AVIF and JPEG XL files made here with Debian's encoders
// read as the formats' own decoders read them (within one level a channel: the decoders round
// 10- and 12-bit samples and lay transparency on white a step apart from us), recognised by
// their content whatever their name, upright as their rotation and mirror boxes or orientation
// say, first frame of an animation; damaged, cut-short and oversized files refused with their
// reason in ilerr.out.
#include "heif_encode.h"
#include "held.h"
#include "orientation_support.h"
#include "read_support.h"

#include "imaging/dib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <jxl/encode.h>

#include <cstdlib>
#include <memory>

using namespace imaging;

namespace {

// The pictures the files are encoded from, as PNG files written by Qt (no gamma chunk, which
// would make the JPEG XL encoder store another transfer).
struct Sources {
    QString plain, alpha, deep, grey, second;
};

Sources writeSources(const QDir& dir) {
    const QImage photo = iotest::samplePicture(61, 37);
    Sources s{dir.filePath("plain.png"), dir.filePath("alpha.png"), dir.filePath("deep.png"),
              dir.filePath("grey.png"), dir.filePath("second.png")};
    photo.save(s.plain);
    QImage alpha = photo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < alpha.height(); ++y)
        for (int x = 0; x < alpha.width(); ++x) {
            const QRgb c = alpha.pixel(x, y);
            alpha.setPixel(x, y, qRgba(qRed(c), qGreen(c), qBlue(c), x < 6 ? 0 : x * 255 / 60));
        }
    alpha.save(s.alpha);
    // 16-bit samples that lie between 8-bit levels, so that rounding shows.
    QImage deep(61, 37, QImage::Format_RGBX64);
    for (int y = 0; y < deep.height(); ++y)
        for (int x = 0; x < deep.width(); ++x)
            deep.setPixelColor(x, y,
                               QColor::fromRgba64(quint16(x * 1074), quint16(y * 1771),
                                                  quint16((x * 311 + y * 977) % 65536)));
    deep.save(s.deep);
    photo.convertToFormat(QImage::Format_Grayscale8).save(s.grey);
    photo.mirrored(true, true).save(s.second);
    return s;
}

// libjxl's encoder, lossless, with the orientation recorded in the file.
QByteArray encodeJxl(const QImage& picture, int orientation) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    JxlEncoder* encoder = JxlEncoderCreate(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(rgb.width());
    info.ysize = uint32_t(rgb.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.uses_original_profile = JXL_TRUE;
    info.orientation = JxlOrientation(orientation);
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    QByteArray pixels;
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder, nullptr);
    QByteArray file;
    if (JxlEncoderSetBasicInfo(encoder, &info) == JXL_ENC_SUCCESS &&
        JxlEncoderSetColorEncoding(encoder, &srgb) == JXL_ENC_SUCCESS &&
        JxlEncoderSetFrameLossless(settings, JXL_TRUE) == JXL_ENC_SUCCESS &&
        JxlEncoderAddImageFrame(settings, &format, pixels.constData(), size_t(pixels.size())) ==
            JXL_ENC_SUCCESS) {
        JxlEncoderCloseInput(encoder);
        file.resize(4096);
        qsizetype offset = 0;
        JxlEncoderStatus status = JXL_ENC_NEED_MORE_OUTPUT;
        while (status == JXL_ENC_NEED_MORE_OUTPUT) {
            uint8_t* next = reinterpret_cast<uint8_t*>(file.data()) + offset;
            size_t room = size_t(file.size() - offset);
            status = JxlEncoderProcessOutput(encoder, &next, &room);
            offset = next - reinterpret_cast<uint8_t*>(file.data());
            if (status == JXL_ENC_NEED_MORE_OUTPUT) file.resize(file.size() * 2);
        }
        file.resize(status == JXL_ENC_SUCCESS ? offset : 0);
    }
    JxlEncoderDestroy(encoder);
    return file;
}

// 48 x 32 pixels in blocks of 16 x 16, six colours: any turn or mirror moves a colour.
QImage blockPicture() {
    static constexpr QRgb colours[] = {qRgb(230, 40, 40),  qRgb(40, 200, 60), qRgb(50, 70, 220),
                                       qRgb(240, 220, 50), qRgb(40, 40, 40),  qRgb(220, 220, 220)};
    QImage p(48, 32, QImage::Format_RGB888);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, colours[(y / 16) * 3 + x / 16]);
    return p;
}

// The file with the width and height of its image spatial extents boxes replaced (the coded
// picture's, and the cropped one's where the encoder padded an odd size).
QByteArray withDeclaredSize(QByteArray file, quint32 width, quint32 height) {
    qsizetype at = file.indexOf("ispe");
    if (at < 0) return {};
    for (; at >= 0 && at + 16 <= file.size(); at = file.indexOf("ispe", at + 4))
        for (int i = 0; i < 4; ++i) {
            file[at + 8 + i] = char(width >> (24 - 8 * i));
            file[at + 12 + i] = char(height >> (24 - 8 * i));
        }
    return file;
}

// A bare JPEG XL codestream whose header declares 2^30 x 2^30 pixels.
QByteArray jxlOfHugeSize() {
    // Fields, least significant bit first: not a multiple of 8 (1 bit), height selector 3 (2
    // bits) and height - 1 (30 bits), aspect ratio 1:1 (3 bits), then "all defaults" metadata.
    quint64 bits = 0;
    int at = 0;
    auto put = [&](quint64 value, int count) {
        bits |= value << at;
        at += count;
    };
    put(0, 1);
    put(3, 2);
    put((quint64(1) << 30) - 1, 30);
    put(1, 3);
    put(1, 1);
    QByteArray file("\xff\x0a", 2);
    for (int i = 0; i < 8; ++i)
        file.append(char(bits >> (8 * i)));
    file.append(64, '\0');
    return file;
}

} // namespace

class PhoneFormatsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Sources sources;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Fills the encoder's and decoder's arguments: the sources, "OUT" the encoded file, "REF"
    // the decoder's picture.
    QStringList filled(QStringList arguments, const QString& out, const QString& ref) const {
        for (QString& a : arguments) {
            if (a == "PLAIN")
                a = sources.plain;
            else if (a == "ALPHA")
                a = sources.alpha;
            else if (a == "DEEP")
                a = sources.deep;
            else if (a == "GREY")
                a = sources.grey;
            else if (a == "SECOND")
                a = sources.second;
            else if (a == "OUT")
                a = out;
            else if (a == "REF")
                a = ref;
        }
        return arguments;
    }

    // A file of the format, encoded by its command-line encoder from the plain photo.
    QString encoded(const QString& format) {
        const QString out = path("good." + format);
        if (QFile::exists(out)) return out;
        QString error;
        if (format == "heic")
            error = iotest::runProgram("heif-enc", {"-q", "90", sources.plain, "-o", out});
        else if (format == "avif")
            error = iotest::runProgram("avifenc", {"-s", "8", sources.plain, out});
        else
            error = iotest::runProgram("cjxl", {sources.plain, out});
        return error.isEmpty() ? out : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        SetErrorReportFolder(dir.path());
        sources = writeSources(QDir(dir.path()));
    }

    void cleanupTestCase() { QFile::copy(dir.filePath("ilerr.out"), "/tmp/p22/ilerr.out"); }
    void readsAsItsOwnDecoderDoes_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QStringList>("encoding");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QStringList>("decoding");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("tolerance");
        const QString heifEnc = "heif-enc", avifEnc = "avifenc", cjxl = "cjxl";
        const QStringList heifDec{"OUT", "REF"}, avifDec{"OUT", "REF"}, djxl{"OUT", "REF"};
        QTest::newRow("HEIC") << heifEnc << QStringList{"-q", "90", "PLAIN", "-o", "OUT"}
                              << "heif-convert" << heifDec << "photo.heic" << 1;
        QTest::newRow("HEIC, 10 bits") << heifEnc << QStringList{"-b", "10", "DEEP", "-o", "OUT"}
                                       << "heif-convert" << heifDec << "deep.heic" << 1;
        QTest::newRow("HEIC with alpha") << heifEnc << QStringList{"ALPHA", "-o", "OUT"}
                                         << "heif-convert" << heifDec << "alpha.heif" << 1;
        QTest::newRow("HEIC named .jpg") << heifEnc << QStringList{"PLAIN", "-o", "OUT"}
                                         << "heif-convert" << heifDec << "named.jpg" << 1;
        QTest::newRow("HEIC, two pictures: the primary")
            << heifEnc << QStringList{"PLAIN", "SECOND", "-o", "OUT"} << "heif-convert" << heifDec
            << "two.heic" << 1;
        QTest::newRow("AVIF") << avifEnc << QStringList{"-s", "8", "PLAIN", "OUT"} << "avifdec"
                              << avifDec << "photo.avif" << 1;
        QTest::newRow("AVIF, 10 bits") << avifEnc << QStringList{"-d", "10", "DEEP", "OUT"}
                                       << "avifdec" << avifDec << "deep.avif" << 1;
        // Lossless: the 10-bit samples are the file's own, and are rounded to 8 bits as the
        // decoder's 16-bit ones are.
        QTest::newRow("AVIF, 10 bits lossless")
            << avifEnc << QStringList{"-l", "-d", "10", "DEEP", "OUT"} << "avifdec" << avifDec
            << "lossless.avif" << 0;
        QTest::newRow("AVIF, 12 bits with alpha")
            << avifEnc << QStringList{"-d", "12", "ALPHA", "OUT"} << "avifdec" << avifDec
            << "alpha.avif" << 1;
        QTest::newRow("AVIF without a name")
            << avifEnc << QStringList{"PLAIN", "OUT"} << "avifdec" << avifDec << "picture" << 1;
        QTest::newRow("AVIF animation: the first frame")
            << avifEnc << QStringList{"PLAIN", "SECOND", "OUT"} << "avifdec" << avifDec
            << "frames.avif" << 1;
        QTest::newRow("JPEG XL") << cjxl << QStringList{"PLAIN", "OUT"} << "djxl" << djxl
                                 << "photo.jxl" << 1;
        QTest::newRow("JPEG XL, 16 bits lossless")
            << cjxl << QStringList{"DEEP", "OUT", "-d", "0"} << "djxl" << djxl << "deep.jxl" << 0;
        QTest::newRow("JPEG XL with alpha")
            << cjxl << QStringList{"ALPHA", "OUT"} << "djxl" << djxl << "alpha.jxl" << 1;
        QTest::newRow("JPEG XL grey")
            << cjxl << QStringList{"GREY", "OUT"} << "djxl" << djxl << "grey.jxl" << 1;
        QTest::newRow("JPEG XL named .png")
            << cjxl << QStringList{"PLAIN", "OUT"} << "djxl" << djxl << "named.png" << 1;
    }

    void readsAsItsOwnDecoderDoes() {
        QFETCH(QString, encoder);
        QFETCH(QStringList, encoding);
        QFETCH(QString, decoder);
        QFETCH(QStringList, decoding);
        QFETCH(QString, fileName);
        QFETCH(int, tolerance);
        if (!iotest::haveProgram(encoder) || !iotest::haveProgram(decoder))
            QSKIP(
                qPrintable(encoder + " or " + decoder + " absent (install-deps.sh installs them)"));
        const QString out = path(fileName);
        // The encoders choose the format by the name: they write to a name of theirs first.
        const QString made = path(encoder == "cjxl"      ? "made.jxl"
                                  : encoder == "avifenc" ? "made.avif"
                                                         : "made.heic");
        QFile::remove(made);
        const QString ref = path(fileName + ".ref.png");
        QString error = iotest::runProgram(encoder, filled(encoding, made, ref));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QFile::remove(out);
        QVERIFY(QFile::rename(made, out));
        error = iotest::runProgram(decoder, filled(decoding, out, ref));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Of several pictures, heif-convert writes each, numbered from 1.
        const QImage reference =
            FlattenedOnWhite(QImage(QFile::exists(ref) ? ref : ref.chopped(4) + "-1.png"));
        QVERIFY(!reference.isNull());

        const Held read(ReadFileIntoDIB(out));
        QVERIFY2(read.dib != 0, qPrintable(TakeFailureReason()));
        QPoint where;
        const int difference = iotest::largestDifference(read.image(), reference, &where);
        QVERIFY2(difference >= 0, "the sizes differ");
        QVERIFY2(
            difference <= tolerance,
            qPrintable(
                QString("%1 levels apart at %2,%3").arg(difference).arg(where.x()).arg(where.y())));
    }

    // HEIF's and JPEG XL's orientations are the EXIF ones; the HEIF file holds the pixels as
    // given, so its read is compared with the upright read turned.
    void turnedAsRecorded_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("orientation");
        for (const char* format : {"heic", "jxl"})
            for (int orientation = 1; orientation <= 8; ++orientation)
                QTest::addRow("%s, orientation %d", format, orientation)
                    << QString(format) << orientation;
    }

    void turnedAsRecorded() {
        QFETCH(QString, format);
        QFETCH(int, orientation);
        const QImage stored = blockPicture();
        auto encode = [&](int o) {
            return format == "heic" ? iotest::encodeHeif(stored, o) : encodeJxl(stored, o);
        };
        const QString upright = path("upright." + format);
        const QString turned = path(QString("turned%1.%2").arg(orientation).arg(format));
        QVERIFY(iotest::writeFileBytes(upright, encode(1)));
        QVERIFY(iotest::writeFileBytes(turned, encode(orientation)));
        const Held first(ReadFileIntoDIB(upright));
        const Held second(ReadFileIntoDIB(turned));
        QVERIFY2(first.dib != 0 && second.dib != 0, qPrintable(TakeFailureReason()));
        // Lossless JPEG XL gives back the very pixels.
        if (format == "jxl") QCOMPARE(iotest::asRgb(first.image()), iotest::asRgb(stored));
        QCOMPARE(
            iotest::largestDifference(second.image(), iotest::seen(first.image(), orientation)), 0);
    }

    // AVIF's rotation box turns anticlockwise by quarter turns, then its mirror box exchanges top
    // and bottom (0) or left and right (1); lossless files give back the very pixels.
    void avifTurnedAsRecorded_data() {
        QTest::addColumn<int>("quarterTurns");
        QTest::addColumn<int>("mirror");
        for (int turns = 0; turns < 4; ++turns)
            QTest::addRow("turned %d", turns) << turns << -1;
        QTest::newRow("top and bottom exchanged") << 0 << 0;
        QTest::newRow("left and right exchanged") << 0 << 1;
        QTest::newRow("turned 1, top and bottom exchanged") << 1 << 0;
        QTest::newRow("turned 3, left and right exchanged") << 3 << 1;
    }

    void avifTurnedAsRecorded() {
        QFETCH(int, quarterTurns);
        QFETCH(int, mirror);
        if (!iotest::haveProgram("avifenc")) QSKIP("avifenc absent (install-deps.sh installs it)");
        const QImage stored = blockPicture();
        const QString source = path("blocks.png");
        QVERIFY(stored.save(source));
        const QString out = path(QString("turned%1-%2.avif").arg(quarterTurns).arg(mirror));
        QStringList arguments{"-l", "--irot", QString::number(quarterTurns)};
        if (mirror >= 0) arguments << "--imir" << QString::number(mirror);
        const QString error = iotest::runProgram("avifenc", arguments << source << out);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QImage expected = stored.transformed(QTransform().rotate(-90 * quarterTurns));
        if (mirror == 0) expected = expected.mirrored(false, true);
        if (mirror == 1) expected = expected.mirrored(true, false);
        const Held read(ReadFileIntoDIB(out));
        QVERIFY2(read.dib != 0, qPrintable(TakeFailureReason()));
        QCOMPARE(iotest::largestDifference(read.image(), expected), 0);
    }

    void refusedWithTheReason_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("damage");
        for (const char* format : {"heic", "avif", "jxl"})
            for (const char* damage : {"cut in half", "cut after the header", "oversized"})
                QTest::addRow("%s %s", format, damage) << QString(format) << QString(damage);
    }

    void refusedWithTheReason() {
        QFETCH(QString, format);
        QFETCH(QString, damage);
        QString good;
        if (damage != "oversized" || format != "jxl") {
            if (!iotest::haveProgram(format == "heic"   ? "heif-enc"
                                     : format == "avif" ? "avifenc"
                                                        : "cjxl"))
                QSKIP("the format's encoder is absent (install-deps.sh installs it)");
            good = encoded(format);
            QVERIFY(!good.isEmpty());
        }
        const QByteArray whole = good.isEmpty() ? QByteArray() : iotest::readFileBytes(good);
        QByteArray bad;
        if (damage == "cut in half") {
            bad = whole.left(whole.size() / 2);
        } else if (damage == "cut after the header") {
            bad = whole.left(format == "jxl" ? 16 : whole.indexOf("mdat") + 8);
        } else {
            // 30000 x 30000: more than 1 GiB of pixels.
            bad = format == "jxl" ? jxlOfHugeSize() : withDeclaredSize(whole, 30000, 30000);
        }
        QVERIFY(!bad.isEmpty());
        const QString file = path(format + " " + damage);
        QVERIFY(iotest::writeFileBytes(file, bad));
        const Held read(ReadFileIntoDIB(file));
        QCOMPARE(read.dib, DibHandle(0));
        const QString reason = TakeFailureReason();
        QVERIFY2(iotest::errorReportMentions("ReadFileIntoDIB", file), qPrintable(reason));
        if (damage == "oversized")
            QVERIFY2(reason.contains("size") || reason.contains("large") ||
                         reason.contains("limit"),
                     qPrintable(reason));
    }
};

QTEST_GUILESS_MAIN(PhoneFormatsTest)
#include "tst_phone_formats.moc"
