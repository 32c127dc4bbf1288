// The Debian package as `cpack -G DEB` makes it from the build folder: its control fields
// (name, section, maintainer, the shared libraries found by dpkg-shlibdeps and the programs the
// menus and converters start), its files under /usr and nothing of the tests; unpacked into a
// scratch root, its programs run from the package's own files.
#include "installed_tree.h"

#include <QRegularExpression>

class TestDebianPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void controlFields();
    void files();
    void programsRunFromTheUnpackedPackage();

private:
    QString field(const char* name) const;

    QTemporaryDir scratch;
    QString package; // the .deb file
    QString root;    // where it is unpacked
    installed::Tree tree;
};

void TestDebianPackage::initTestCase() {
    QVERIFY(scratch.isValid());
    if (QStandardPaths::findExecutable("dpkg-deb").isEmpty())
        QSKIP("dpkg-deb is not installed (package dpkg): no Debian package can be made");
    if (!QFileInfo(QStringLiteral(LUMBRADO_CPACK)).isExecutable())
        QSKIP("cpack is not installed (package cmake): no Debian package can be made");
    const QString out = scratch.filePath("out");
    const installed::Run made =
        installed::run(LUMBRADO_CPACK, {"-G", "DEB", "--config",
                                        LUMBRADO_BUILD_DIR "/CPackConfig.cmake", "-B", out});
    QVERIFY2(made.status == 0, (made.out + made.err).constData());
    const QStringList debs = QDir(out).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    package = out + "/" + debs.first();
    root = scratch.filePath("root");
    const installed::Run unpacked = installed::run("dpkg-deb", {"-x", package, root});
    QVERIFY2(unpacked.status == 0, unpacked.err.constData());
    tree.prefix = root + "/usr";
}

QString TestDebianPackage::field(const char* name) const {
    const installed::Run r = installed::run("dpkg-deb", {"--field", package, name});
    return r.status == 0 ? QString::fromUtf8(r.out).trimmed() : QString();
}

void TestDebianPackage::controlFields() {
    QCOMPARE(field("Package"), QStringLiteral("lumbrado"));
    QCOMPARE(field("Version"), QStringLiteral(LUMBRADO_VERSION));
    QCOMPARE(field("Section"), QStringLiteral("graphics"));
    const installed::Run arch = installed::run("dpkg", {"--print-architecture"});
    QCOMPARE(field("Architecture"), QString::fromUtf8(arch.out).trimmed());
    QVERIFY2(QRegularExpression("^.+ <[^ <>@]+@[^ <>@]+>$").match(field("Maintainer")).hasMatch(),
             qPrintable(field("Maintainer")));
    const QString description = field("Description");
    QVERIFY2(description.startsWith("image-retouching workbench") &&
                 description.count("image-retouching workbench") == 1 &&
                 description.contains("\n Lumbrado opens one picture"),
             qPrintable(description));

    const QString depends = field("Depends");
    // What the menus, the converters and the windows start or load by name.
    for (const char* program :
         {"graphicsmagick", "xclip", "wl-clipboard", "xdg-utils", "qt6-image-formats-plugins"})
        QVERIFY2(depends.contains(QRegularExpression(
                     QStringLiteral("(^|, )%1($|,| )")
                         .arg(QRegularExpression::escape(QLatin1String(program))))),
                 qPrintable(program + (": " + depends)));
    if (!LUMBRADO_SHLIBDEPS)
        QSKIP("dpkg-shlibdeps was missing when the build was configured: no library dependencies");
    // The libraries of the programs and of their modules, from dpkg-shlibdeps: GraphicsMagick,
    // the phone formats' decoders, the metafile renderers and lcms2 among them.
    for (const char* library : {"libc6", "libqt6widgets6", "libqt6printsupport6", "libtiff",
                                "libimagequant", "libgraphicsmagick\\+\\+", "libheif1", "libavif",
                                "libjxl", "liblcms2", "libwmf-0.2-7", "libemf2svg1", "libqt6svg6"})
        QVERIFY2(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1").arg(library))),
                 qPrintable(library + (": " + depends)));
}

void TestDebianPackage::files() {
    const QStringList all = installed::filesUnder(root);
    for (const QString& file : all)
        QVERIFY2(file.startsWith("usr/"), qPrintable(file));
    QCOMPARE(QDir(tree.bin()).entryList(QDir::Files | QDir::Hidden), installed::programs);
    // The module is loaded, not run: Debian installs shared objects without the execute bit.
    for (const char* module : {"lumbrado-magick.so", "lumbrado-phone.so", "lumbrado-metafile.so"})
        QVERIFY2(QFileInfo(tree.helpers() + module).isFile(), module);
    for (const char* converter : {"lumbrado-clip-converter", "lumbrado-save-converter"})
        QVERIFY2(QFileInfo(tree.helpers() + converter).isExecutable(), converter);
    for (const char* file : {"Vistoral.ini", "Lisez.moi"})
        QVERIFY2(QFileInfo(tree.data() + file).isFile(), file);
    QVERIFY(QFileInfo(tree.prefix + "/share/doc/lumbrado/copyright").isFile());
    const QStringList tests = installed::testFilesUnder(root);
    QVERIFY2(tests.isEmpty(), qPrintable(tests.join(", ")));

    QString error;
    const QStringList holding =
        installed::filesContaining(root, QByteArray(LUMBRADO_BUILD_DIR), &error);
    if (!error.isEmpty()) QSKIP(qPrintable(error));
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(", ")));
}

// The unpacked /usr/bin/dibtool reads a file that only GraphicsMagick reads through the package's
// module, and /usr/bin/lumbrado starts on the package's sample configuration.
void TestDebianPackage::programsRunFromTheUnpackedPackage() {
    const QString picture = installed::writeMagickOnlyFile(scratch.path());
    QVERIFY(!picture.isEmpty());
    const installed::Run read =
        installed::dibtoolInfo(tree, picture, scratch.path(), scratch.filePath("dibtool-temp"));
    QVERIFY2(read.status == 0, read.err.constData());
    QVERIFY2(read.out.startsWith(installed::magickOnlyInfo), read.out.constData());
    QVERIFY(installed::lumbradoStartsUp(tree.bin() + "lumbrado", scratch.path(), 10000));
    for (const char* program : {"lumbrado", "quelbrin", "dibtool"}) {
        const installed::Run version = installed::run(tree.bin() + program, {"--version"});
        QCOMPARE(version.status, 0);
        QVERIFY2(version.out.contains(LUMBRADO_VERSION), version.out.constData());
    }
}

QTEST_MAIN(TestDebianPackage)
#include "tst_debian_package.moc"
