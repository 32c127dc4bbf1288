// The folders the programs look in for their own files, from their own folder: beside them, then
// where the install rules put the files; and a bare program name of a configured command taken
// from those folders before PATH.
#include "platform/install_layout.h"
#include "platform/process_start.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the install rules put a file of folder `installDir` for a tree installed under prefix.
QString installed(const QString& prefix, const char* installDir) {
    return QDir::cleanPath(prefix + "/" + QLatin1String(installDir)) + "/";
}

bool makeFile(const QString& path, bool executable) {
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("#!/bin/sh\n");
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

} // namespace

class TestInstallLayout : public QObject {
    Q_OBJECT
private slots:
    void folders_data();
    void folders();
    void noFolderWithoutProgramFolder();
    void executableFolder();
    void commandFromOwnFolders_data();
    void commandFromOwnFolders();
    void dataFileBesideFirst();
};

void TestInstallLayout::folders_data() {
    QTest::addColumn<QString>("prefix");
    QTest::newRow("/usr") << "/usr";
    QTest::newRow("/usr/local") << "/usr/local";
    QTest::newRow("a scratch prefix") << "/tmp/scratch prefix/x";
}

// From the installed bin/ folder, the private programs' and the data folders are exactly where
// the install rules put the files, for any prefix.
void TestInstallLayout::folders() {
    QFETCH(QString, prefix);
    const QString bin = installed(prefix, LUMBRADO_INSTALL_BINDIR);
    const QString helpers = installed(prefix, LUMBRADO_INSTALL_HELPERDIR);
    const QString data = installed(prefix, LUMBRADO_INSTALL_DATADIR);
    QCOMPARE(platform::InstalledHelperFolder(bin), helpers);
    QCOMPARE(platform::InstalledDataFolder(bin), data);
    QCOMPARE(platform::HelperFolders(bin), QStringList({bin, helpers}));
    QCOMPARE(platform::DataFolders(bin), QStringList({bin, data}));
    // appDir without its final "/" gives the same folders.
    QCOMPARE(platform::HelperFolders(bin.chopped(1)), QStringList({bin, helpers}));
}

// An unknown program folder never turns into folders relative to the current one.
void TestInstallLayout::noFolderWithoutProgramFolder() {
    QVERIFY(platform::HelperFolders(QString()).isEmpty());
    QVERIFY(platform::DataFolders(QString()).isEmpty());
    QVERIFY(platform::InstalledHelperFolder(QString()).isEmpty());
    QCOMPARE(platform::CommandWords(QStringLiteral("lumbrado-clip-converter"), QString(), {}),
             QStringList{QStringLiteral("lumbrado-clip-converter")});
}

void TestInstallLayout::executableFolder() {
    QCOMPARE(platform::ExecutableFolder(), QCoreApplication::applicationDirPath() + "/");
}

void TestInstallLayout::commandFromOwnFolders_data() {
    QTest::addColumn<QString>("beside");    // the file beside the program: "", "exec" or "plain"
    QTest::addColumn<QString>("installed"); // the same in the installed private folder
    QTest::addColumn<QString>("taken");     // "beside", "installed" or "PATH"
    QTest::newRow("installed only") << ""
                                    << "exec"
                                    << "installed";
    QTest::newRow("beside wins") << "exec"
                                 << "exec"
                                 << "beside";
    QTest::newRow("beside only") << "exec"
                                 << ""
                                 << "beside";
    QTest::newRow("in neither") << ""
                                << ""
                                << "PATH";
    QTest::newRow("installed but not executable") << ""
                                                  << "plain"
                                                  << "PATH";
    QTest::newRow("beside not executable, installed is") << "plain"
                                                         << "exec"
                                                         << "installed";
}

// A converter named by its bare name in Vistoral.ini runs from the tree the program belongs to.
void TestInstallLayout::commandFromOwnFolders() {
    QFETCH(QString, beside);
    QFETCH(QString, installed);
    QFETCH(QString, taken);
    QTemporaryDir prefix;
    const QString bin = ::installed(prefix.path(), LUMBRADO_INSTALL_BINDIR);
    const QString name = QStringLiteral("lumbrado-test-converter");
    const QString besidePath = bin + name;
    const QString installedPath = ::installed(prefix.path(), LUMBRADO_INSTALL_HELPERDIR) + name;
    QVERIFY(QDir().mkpath(bin));
    if (!beside.isEmpty()) QVERIFY(makeFile(besidePath, beside == "exec"));
    if (!installed.isEmpty()) QVERIFY(makeFile(installedPath, installed == "exec"));

    const QString picture = QStringLiteral("/tmp/a picture.xcf");
    const QStringList words = platform::CommandWords(name + " --png", picture, bin);
    const QString program = taken == "beside"      ? besidePath
                            : taken == "installed" ? installedPath
                                                   : name;
    QCOMPARE(words, QStringList({program, QStringLiteral("--png"), picture}));
}

// The read-me and the sample configuration: the one beside the program first, then the
// installed one.
void TestInstallLayout::dataFileBesideFirst() {
    QTemporaryDir prefix;
    const QString bin = installed(prefix.path(), LUMBRADO_INSTALL_BINDIR);
    const QString data = installed(prefix.path(), LUMBRADO_INSTALL_DATADIR);
    QVERIFY(QDir().mkpath(bin));
    const QStringList folders = platform::DataFolders(bin);
    QCOMPARE(platform::FindFileIn(folders, "Lisez.moi"), QString());
    QVERIFY(makeFile(data + "Lisez.moi", false));
    QCOMPARE(platform::FindFileIn(folders, "Lisez.moi"), data + "Lisez.moi");
    QVERIFY(makeFile(bin + "Lisez.moi", false));
    QCOMPARE(platform::FindFileIn(folders, "Lisez.moi"), bin + "Lisez.moi");
    // A folder of that name is no file.
    QVERIFY(QDir().mkpath(data + "Vistoral.ini"));
    QCOMPARE(platform::FindFileIn(folders, "Vistoral.ini"), QString());
}

QTEST_GUILESS_MAIN(TestInstallLayout)
#include "tst_install_layout.moc"
