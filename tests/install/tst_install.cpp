// The tree installed with `cmake --install` into a scratch prefix, away from the build folder:
// every file where the install rules put it and nothing of the tests; the installed programs find
// the installed GraphicsMagick module, sample configuration, converters and read-me from their
// own folder; no installed file holds the path of the build folder.
#include "installed_tree.h"

#include "launcher/fixed_programs.h"
#include "platform/process_start.h"
#include "shell/configuration.h"

#include <QProcess>

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void layout();
    void dibtoolReadsThroughTheInstalledModule_data();
    void dibtoolReadsThroughTheInstalledModule();
    void lumbradoStartsWithTheInstalledSample();
    void configuredConvertersAndReadMeResolve();
    void noBuildFolderInInstalledFiles();

private:
    QTemporaryDir scratch;
    installed::Tree tree;
};

void TestInstall::initTestCase() {
    QVERIFY(scratch.isValid());
    for (const char* dir :
         {LUMBRADO_INSTALL_BINDIR, LUMBRADO_INSTALL_HELPERDIR, LUMBRADO_INSTALL_DATADIR})
        if (QDir::isAbsolutePath(QLatin1String(dir)))
            QSKIP("an installation folder is configured as an absolute path: it would not move "
                  "to the scratch prefix");
    tree.prefix = scratch.filePath("prefix");
    const installed::Run r =
        installed::run(LUMBRADO_CMAKE, {"--install", LUMBRADO_BUILD_DIR, "--prefix", tree.prefix});
    QVERIFY2(r.status == 0, (r.out + r.err).constData());
}

void TestInstall::layout() {
    QCOMPARE(QDir(tree.bin()).entryList(QDir::Files | QDir::Hidden), installed::programs);
    for (const QString& program : installed::programs)
        QVERIFY2(QFileInfo(tree.bin() + program).isExecutable(), qPrintable(program));
    // The module is loaded, not run: Debian installs shared objects without the execute bit.
    for (const char* module : {"lumbrado-magick.so", "lumbrado-phone.so", "lumbrado-metafile.so"})
        QVERIFY2(QFileInfo(tree.helpers() + module).isFile(), module);
    for (const char* converter : {"lumbrado-clip-converter", "lumbrado-save-converter"})
        QVERIFY2(QFileInfo(tree.helpers() + converter).isExecutable(), converter);
    for (const char* file : {"Vistoral.ini", "Lisez.moi"}) {
        QVERIFY2(QFileInfo(tree.data() + file).isFile(), file);
        QCOMPARE(QFile(tree.data() + file).size(),
                 QFile(QStringLiteral(LUMBRADO_SOURCE_DIR "/data/") + file).size());
    }
    const QStringList tests = installed::testFilesUnder(tree.prefix);
    QVERIFY2(tests.isEmpty(), qPrintable(tests.join(", ")));
}

void TestInstall::dibtoolReadsThroughTheInstalledModule_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("picture");   // a file only that module reads
    QTest::addColumn<QByteArray>("info");   // the start of dibtool's answer for it
    QTest::addColumn<QByteArray>("reason"); // part of the reason without the module
    QTest::newRow("GraphicsMagick")
        << "lumbrado-magick.so" << installed::writeMagickOnlyFile(scratch.path())
        << installed::magickOnlyInfo << QByteArray("GraphicsMagick decoder cannot be loaded");
    QTest::newRow("phone formats")
        << "lumbrado-phone.so"
        << QStringLiteral(LUMBRADO_SOURCE_DIR
                          "/tests/imaging/malformed/fuzz-heif-unknown-primaries-decodes.heic")
        << QByteArray("24 16 24 ")
        << QByteArray("decoders of HEIF, AVIF and JPEG XL cannot be loaded");
}

// The installed dibtool reads a file that only a module decodes through the installed module:
// nothing beside it, and with the installed module taken away the same file no longer reads, for
// want of that module (so no module of the build tree stands in for it).
void TestInstall::dibtoolReadsThroughTheInstalledModule() {
    QFETCH(QString, module);
    QFETCH(QString, picture);
    QFETCH(QByteArray, info);
    QFETCH(QByteArray, reason);
    QVERIFY(!QFile::exists(tree.bin() + module));
    QVERIFY(QFile::exists(picture));
    const QString temp = scratch.filePath("dibtool-temp");
    const installed::Run read = installed::dibtoolInfo(tree, picture, scratch.path(), temp);
    QVERIFY2(read.status == 0, read.err.constData());
    QVERIFY2(read.out.startsWith(info), read.out.constData());

    const QString installedModule = tree.helpers() + module;
    const QString aside = scratch.filePath(module + ".aside");
    QVERIFY(QFile::rename(installedModule, aside));
    const installed::Run refused = installed::dibtoolInfo(tree, picture, scratch.path(), temp);
    QVERIFY(QFile::rename(aside, installedModule));
    QCOMPARE(refused.status, 1);
    QFile report(temp + "/ilerr.out");
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray given = report.readAll().trimmed().split('\n').last();
    QVERIFY2(given.contains(reason), given.constData());
    QVERIFY2(given.contains(QFile::encodeName(installedModule)), given.constData());
}

// With empty user and system configuration folders, the installed lumbrado completes its
// start-up on the installed sample, and stops without it (none stands beside it).
void TestInstall::lumbradoStartsWithTheInstalledSample() {
    QVERIFY(!QFile::exists(tree.bin() + "Vistoral.ini"));
    const QString lumbrado = tree.bin() + "lumbrado";
    QVERIFY(installed::lumbradoStartsUp(lumbrado, scratch.path(), 10000));

    const QString sample = tree.data() + "Vistoral.ini";
    const QString aside = scratch.filePath("Vistoral.ini.aside");
    QVERIFY(QFile::rename(sample, aside));
    const bool startedWithout = installed::lumbradoStartsUp(lumbrado, scratch.path(), 2000);
    QVERIFY(QFile::rename(aside, sample));
    QVERIFY(!startedWithout);
}

// Every converter command of the installed sample configuration starts the installed converter
// (they name them by bare name), and "Lisez-Moi" opens the installed read-me.
void TestInstall::configuredConvertersAndReadMeResolve() {
    QFile file(tree.data() + "Vistoral.ini");
    QVERIFY(file.open(QIODevice::ReadOnly));
    shell::Configuration s;
    shell::ReadConfiguration(shell::DecodeConfigurationBytes(file.readAll()), s);
    QStringList commands{s.picConverterCommand};
    for (const QString& command : s.converterCommands)
        if (!command.isEmpty()) commands << command;
    QVERIFY(commands.size() > 2);
    for (const QString& command : commands) {
        const QStringList words = platform::CommandWords(command, "/tmp/x.xcf", tree.bin());
        QVERIFY2(words.first().startsWith(tree.helpers()), qPrintable(words.first()));
        QVERIFY2(QFileInfo(words.first()).isExecutable(), qPrintable(words.first()));
    }

    for (const launcher::FixedProgram& fixed : launcher::fixedPrograms) {
        if (fixed.fileArgument == nullptr) continue;
        QCOMPARE(launcher::FixedProgramWords(fixed, tree.bin()).last(),
                 tree.data() + QLatin1String(fixed.fileArgument));
    }
}

void TestInstall::noBuildFolderInInstalledFiles() {
    QString error;
    const QStringList holding =
        installed::filesContaining(tree.prefix, QByteArray(LUMBRADO_BUILD_DIR), &error);
    if (!error.isEmpty()) QSKIP(qPrintable(error));
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(", ")));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
