// Colours: a picture whose file gives its colours in a profile other than sRGB (Display P3 of
// phones, Adobe RGB of cameras, a CMYK press profile; embedded as ICC, or as HEIF's and AVIF's
// coded primaries) reads into sRGB as lcms2's own tificc and libvips's icc_transform convert it,
// relative colorimetric; a picture without a profile, or with an sRGB one, reads byte for byte
// as before; a profile that cannot be used leaves the colours as they are, and ilerr.out says so.
#include "heif_encode.h"
#include "held.h"
#include "read_support.h"

#include "imaging/dib.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <lcms2.h>

#include <cstdlib>

using namespace imaging;

namespace {

const QString kGhostscriptProfiles = QStringLiteral("/usr/share/color/icc/ghostscript/");

// The profile's ICC bytes; the profile is closed.
QByteArray savedProfile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A matrix-and-curves RGB profile made by lcms2, as phones' and cameras' profiles are.
QByteArray rgbProfile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve) {
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(curve);
    return savedProfile(profile);
}

// Display P3: the DCI-P3 primaries, D65, the sRGB curve.
QByteArray displayP3() {
    const cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return rgbProfile({{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}},
                      cmsBuildParametricToneCurve(nullptr, 4, srgbCurve));
}

// Adobe RGB (1998): its primaries, D65, a gamma of 563/256.
QByteArray adobeRgb() {
    return rgbProfile({{0.640, 0.330, 1}, {0.210, 0.710, 1}, {0.150, 0.060, 1}},
                      cmsBuildGamma(nullptr, 563.0 / 256.0));
}

QByteArray lcmsSrgb() {
    return savedProfile(cmsCreate_sRGBProfile());
}

// The photo with its colours said to be in the profile (none: an empty one), saved by Qt, which
// embeds it in every format here. JPEG and WebP at their best quality.
bool savePhoto(const QString& path, const QByteArray& profile) {
    QImage photo = iotest::samplePicture(61, 37);
    if (!profile.isEmpty()) photo.setColorSpace(QColorSpace::fromIccProfile(profile));
    return photo.save(path, nullptr, 100);
}

} // namespace

class ColourProfilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString p3File, adobeFile;

    QString path(const QString& name) const { return dir.filePath(name); }

    // The file's pixels converted from the profile to sRGB by lcms2's tificc (TIFF) or by
    // libvips's icc_transform (any other format), relative colorimetric, without black-point
    // compensation; null when the program failed.
    QImage lcmsConversion(const QString& file, const QString& profileFile) {
        const bool tiff = file.endsWith(".tif");
        const QString reference = file + (tiff ? ".ref.tif" : ".ref.png");
        const QString error =
            tiff ? iotest::runProgram("tificc", {"-t1", "-i" + profileFile, file, reference})
                 : iotest::runProgram("vips",
                                      {"icc_transform", file, reference, "srgb", "--input-profile",
                                       profileFile, "--intent", "relative"});
        if (!error.isEmpty()) qWarning() << error;
        return error.isEmpty() ? QImage(reference) : QImage();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        SetErrorReportFolder(dir.path());
        p3File = path("display-p3.icc");
        adobeFile = path("adobe-rgb.icc");
        QVERIFY(iotest::writeFileBytes(p3File, displayP3()));
        QVERIFY(iotest::writeFileBytes(adobeFile, adobeRgb()));
    }

    void embeddedProfileConverted_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("p3");
        QTest::addColumn<int>("tolerance");
        // tificc converts as we do, through lcms2's 8-bit tables; libvips goes through Lab in
        // floating point, two levels apart at most.
        for (const char* format : {"png", "jpg", "tif", "webp"}) {
            const int tolerance = QByteArray(format) == "tif" ? 0 : 2;
            QTest::addRow("%s, Display P3", format) << QString(format) << true << tolerance;
            QTest::addRow("%s, Adobe RGB", format) << QString(format) << false << tolerance;
        }
    }

    void embeddedProfileConverted() {
        QFETCH(QString, format);
        QFETCH(bool, p3);
        QFETCH(int, tolerance);
        if (!iotest::haveProgram("vips") || !iotest::haveProgram("tificc"))
            QSKIP("vips or tificc absent (install-deps.sh installs them)");
        const QString file = path(QString("photo-%1.%2").arg(p3 ? "p3" : "adobe", format));
        QVERIFY(savePhoto(file, p3 ? displayP3() : adobeRgb()));
        const QImage reference = lcmsConversion(file, p3 ? p3File : adobeFile);
        QVERIFY(!reference.isNull());

        const Held read(ReadFileIntoDIB(file));
        QVERIFY2(read.dib != 0, qPrintable(TakeFailureReason()));
        QVERIFY2(iotest::largestDifference(read.image(), reference) <= tolerance,
                 qPrintable(QString::number(iotest::largestDifference(read.image(), reference))));
        // The conversion moved colours far: the test would see it skipped.
        QVERIFY(iotest::largestDifference(read.image(), QImage(file)) >= 20);
    }

    // HEIF and AVIF give Display P3 as coded primaries, or carry an ICC profile; JPEG XL keeps
    // an ICC profile, or describes the colours itself. The formats' own decoders give the pixels
    // in those colours, which lcms2 then converts: two levels apart at most, one of decoding and
    // one of conversion.
    void codedColoursConverted_data() {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QStringList>("encoding");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("p3");
        // heif-enc leaves its nclx box out: libheif's encoder writes it.
        QTest::newRow("HEIC, Display P3 primaries") << "libheif" << QStringList() << "heif-convert"
                                                    << "p3.heic" << true;
        QTest::newRow("AVIF, Display P3 primaries")
            << "avifenc" << QStringList{"--cicp", "12/13/6", "PLAIN", "OUT"} << "avifdec"
            << "p3.avif" << true;
        QTest::newRow("AVIF, Adobe RGB profile")
            << "avifenc" << QStringList{"--icc", "ADOBE_ICC", "PLAIN", "OUT"} << "avifdec"
            << "adobe.avif" << false;
        QTest::newRow("JPEG XL, Adobe RGB profile, lossless")
            << "cjxl" << QStringList{"ADOBE_PNG", "OUT", "-d", "0"} << "djxl"
            << "adobe.jxl" << false;
        QTest::newRow("JPEG XL, Display P3") << "cjxl" << QStringList{"P3_PNG", "OUT"} << "djxl"
                                             << "p3.jxl" << true;
    }

    void codedColoursConverted() {
        QFETCH(QString, encoder);
        QFETCH(QStringList, encoding);
        QFETCH(QString, decoder);
        QFETCH(QString, fileName);
        QFETCH(bool, p3);
        if ((encoder != "libheif" && !iotest::haveProgram(encoder)) ||
            !iotest::haveProgram(decoder) || !iotest::haveProgram("vips"))
            QSKIP("an encoder, a decoder or vips is absent (install-deps.sh installs them)");
        const QString plain = path("plain.png"), p3Png = path("p3.png"),
                      adobePng = path("adobe.png");
        QVERIFY(savePhoto(plain, {}) && savePhoto(p3Png, displayP3()) &&
                savePhoto(adobePng, adobeRgb()));
        const QString out = path(fileName);
        for (QString& a : encoding)
            a = a == "PLAIN"       ? plain
                : a == "P3_PNG"    ? p3Png
                : a == "ADOBE_PNG" ? adobePng
                : a == "ADOBE_ICC" ? adobeFile
                : a == "OUT"       ? out
                                   : a;
        QString error;
        if (encoder == "libheif") {
            QFile file(out);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(iotest::encodeHeif(QImage(plain), 1, true));
        } else {
            error = iotest::runProgram(encoder, encoding);
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString decoded = out + ".png";
        error = iotest::runProgram(decoder, {out, decoded});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QImage reference = lcmsConversion(decoded, p3 ? p3File : adobeFile);
        QVERIFY(!reference.isNull());

        const Held read(ReadFileIntoDIB(out));
        QVERIFY2(read.dib != 0, qPrintable(TakeFailureReason()));
        QVERIFY2(iotest::largestDifference(read.image(), reference) <= 2,
                 qPrintable(QString::number(iotest::largestDifference(read.image(), reference))));
        QVERIFY(iotest::largestDifference(read.image(), QImage(decoded)) >= 20);
    }

    // The sRGB profiles programs embed differ from one another by rounding; none changes a
    // byte.
    void srgbLeftByteForByte_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("profile");
        for (const char* format : {"png", "jpg", "tif", "webp"})
            for (const char* profile : {"Qt's sRGB", "lcms2's sRGB", "Ghostscript's sRGB"})
                QTest::addRow("%s, %s", format, profile) << QString(format) << QString(profile);
    }

    void srgbLeftByteForByte() {
        QFETCH(QString, format);
        QFETCH(QString, profile);
        QByteArray icc;
        if (profile.startsWith("Qt"))
            icc = QColorSpace(QColorSpace::SRgb).iccProfile();
        else if (profile.startsWith("lcms2"))
            icc = lcmsSrgb();
        else
            icc = iotest::readFileBytes(kGhostscriptProfiles + "srgb.icc");
        if (icc.isEmpty()) QSKIP("Ghostscript's profiles absent (install-deps.sh installs them)");
        const QString without = path("without." + format), with = path("with." + format);
        QVERIFY(savePhoto(without, {}) && savePhoto(with, icc));
        QVERIFY(iotest::readFileBytes(with).size() >
                iotest::readFileBytes(without).size()); // the profile is in
        const Held plain(ReadFileIntoDIB(without));
        const Held described(ReadFileIntoDIB(with));
        QVERIFY2(plain.dib != 0 && described.dib != 0, qPrintable(TakeFailureReason()));
        QVERIFY(described.image() == plain.image());
        if (format == "png" || format == "tif")
            QCOMPARE(iotest::largestDifference(plain.image(), iotest::samplePicture(61, 37)), 0);
    }

    // CMYK through the press profile: TIFF against tificc exactly, JPEG (Adobe's inverted
    // samples) against libvips within a level.
    void cmykThroughItsProfile_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("TIFF") << "tif" << 0;
        QTest::newRow("JPEG") << "jpg" << 1;
    }

    void cmykThroughItsProfile() {
        QFETCH(QString, format);
        QFETCH(int, tolerance);
        const QString cmykProfile = kGhostscriptProfiles + "default_cmyk.icc";
        if (!QFile::exists(cmykProfile))
            QSKIP("Ghostscript's profiles absent (install-deps.sh installs them)");
        if (!iotest::haveProgram("convert") || !iotest::haveProgram("vips") ||
            !iotest::haveProgram("tificc"))
            QSKIP("ImageMagick, vips or tificc absent (install-deps.sh installs them)");
        const QString plain = path("cmyk-source.png"), file = path("cmyk." + format);
        QVERIFY(savePhoto(plain, {}));
        // ImageMagick separates the inks naively, and labels them with the press profile.
        QString error =
            iotest::runProgram("convert", {plain, "-colorspace", "CMYK", "-profile", cmykProfile,
                                           "-depth", "8", "-quality", "95", file});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QImage reference = format == "tif" ? lcmsConversion(file, cmykProfile) : [&] {
            const QString ref = file + ".ref.png";
            const QString failed = iotest::runProgram(
                "vips", {"icc_transform", file, ref, "srgb", "--embedded", "--intent", "relative"});
            return failed.isEmpty() ? QImage(ref) : QImage();
        }();
        QVERIFY(!reference.isNull());

        const Held read(ReadFileIntoDIB(file));
        QVERIFY2(read.dib != 0, qPrintable(TakeFailureReason()));
        QVERIFY2(iotest::largestDifference(read.image(), reference) <= tolerance,
                 qPrintable(QString::number(iotest::largestDifference(read.image(), reference))));
    }

    // A damaged profile, or one of another colour space, is no reason to refuse the picture.
    void unusableProfileLeavesColours_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::newRow("damaged") << QByteArray(300, '\x5a');
        QByteArray cmyk = iotest::readFileBytes(kGhostscriptProfiles + "ps_cmyk.icc");
        if (!cmyk.isEmpty()) QTest::newRow("CMYK on RGB pixels") << cmyk;
        QByteArray grey = iotest::readFileBytes(kGhostscriptProfiles + "sgray.icc");
        if (!grey.isEmpty()) QTest::newRow("grey on colour pixels") << grey;
    }

    void unusableProfileLeavesColours() {
        QFETCH(QByteArray, profile);
        // A JPEG with the profile in its APP2 segment, right after the start of image.
        const QString without = path("plain.jpg"), with = path("unusable.jpg");
        QVERIFY(savePhoto(without, {}));
        QByteArray jpeg = iotest::readFileBytes(without);
        QByteArray app2 = QByteArray("ICC_PROFILE", 12) + char(1) + char(1) + profile;
        const int length = int(app2.size()) + 2;
        jpeg.insert(2, QByteArray("\xff\xe2", 2) + char(length >> 8) + char(length & 0xff) + app2);
        QVERIFY(iotest::writeFileBytes(with, jpeg));

        const Held plain(ReadFileIntoDIB(without));
        const Held read(ReadFileIntoDIB(with));
        QVERIFY2(read.dib != 0, qPrintable(TakeFailureReason()));
        QVERIFY(read.image() == plain.image());
        QVERIFY(iotest::errorReportMentions("ReadFileIntoDIB", with, "colours left as they are"));
    }
};

QTEST_GUILESS_MAIN(ColourProfilesTest)
#include "tst_colour_profiles.moc"
