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
    QVERIFY(QFileInfo(tree.helpers() + "lumbrado-magick.so").isFile());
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

// The installed dibtool reads a file that only GraphicsMagick reads through the installed module:
// nothing beside it, and with the installed module taken away the same file no longer reads, for
// want of that module (so no module of the build tree stands in for it).
void TestInstall::dibtoolReadsThroughTheInstalledModule() {
    QVERIFY(!QFile::exists(tree.bin() + "lumbrado-magick.so"));
    const QString picture = installed::writeMagickOnlyFile(scratch.path());
    QVERIFY(!picture.isEmpty());
    const QString temp = scratch.filePath("dibtool-temp");
    const installed::Run read = installed::dibtoolInfo(tree, picture, scratch.path(), temp);
    QVERIFY2(read.status == 0, read.err.constData());
    QVERIFY2(read.out.startsWith(installed::magickOnlyInfo), read.out.constData());

    const QString module = tree.helpers() + "lumbrado-magick.so";
    const QString aside = scratch.filePath("lumbrado-magick.so.aside");
    QVERIFY(QFile::rename(module, aside));
    const installed::Run refused = installed::dibtoolInfo(tree, picture, scratch.path(), temp);
    QVERIFY(QFile::rename(aside, module));
    QCOMPARE(refused.status, 1);
    QFile report(temp + "/ilerr.out");
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray reason = report.readAll().trimmed().split('\n').last();
    QVERIFY2(reason.contains("GraphicsMagick decoder cannot be loaded"), reason.constData());
    QVERIFY2(reason.contains(QFile::encodeName(module)), reason.constData());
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
