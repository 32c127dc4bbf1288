// The command lines of the real lumbrado and quelbrin executables, run as processes on the
// offscreen platform: --help and --version answer in French on standard output and end with 0
// (without a display too), a wrong line ends with 2, and a file given to lumbrado opens after
// start-up: the working file in its temporary folder becomes that picture. A file that is not
// there opens nothing and says so.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

const QString version = QStringLiteral(LUMBRADO_VERSION);

QString program(const QString& name) {
    return QStringLiteral(LUMBRADO_BIN_DIR "/") + name;
}

// The environment of a program started by the user: the offscreen platform, its own temporary
// folder, no configuration but the one beside the executable.
QProcessEnvironment environment(const QTemporaryDir& home) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("XDG_CONFIG_HOME", home.filePath("config"));
    e.insert("LUMBRADO_TEMP", home.filePath("temp"));
    e.insert("LANG", "C.UTF-8"); // French all the same
    e.remove("LANGUAGE");
    e.remove("LC_ALL");
    e.remove("LC_MESSAGES");
    return e;
}

// The picture the working file holds, once it is whole.
QImage workingPicture(const QTemporaryDir& home) {
    return QImage(home.filePath("temp/tmp.bmp"));
}

// Ends a program that is still running.
void stop(QProcess& process) {
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void textAnswers_data();
    void textAnswers();
    void opensGivenFile_data();
    void opensGivenFile();
    void missingFile();
};

void TestCommandLine::textAnswers_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display"); // false: no platform to show windows on
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("out"); // texts standard output holds (or equals, for one line)
    // A text standard error holds, empty for none; Qt's French headings there show that a
    // program with a window loaded Qt's French texts too.
    QTest::addColumn<QString>("err");
    const QStringList lumbradoHelp{"Utilisation : ",
                                   "lumbrado [options] [fichier...]",
                                   "atelier de retouche d'images",
                                   "Options :",
                                   "-h, --help",
                                   "Afficher cette aide.",
                                   "-v, --version",
                                   "Arguments :",
                                   "Image à ouvrir au démarrage."};
    const QStringList quelbrinHelp{"Utilisation : ", "quelbrin [options]",
                                   "générateur de nuanciers", "Afficher cette aide.",
                                   "Afficher la version du programme."};
    QTest::newRow("lumbrado --help")
        << "lumbrado" << QStringList{"--help"} << true << 0 << lumbradoHelp << "";
    QTest::newRow("lumbrado -h, no display")
        << "lumbrado" << QStringList{"-h"} << false << 0 << lumbradoHelp << "";
    QTest::newRow("lumbrado --help beside a file")
        << "lumbrado" << QStringList{"photo.bmp", "--help"} << true << 0 << lumbradoHelp << "";
    QTest::newRow("lumbrado --version") << "lumbrado" << QStringList{"--version"} << true << 0
                                        << QStringList{"lumbrado " + version + "\n"} << "";
    QTest::newRow("lumbrado -v, no display") << "lumbrado" << QStringList{"-v"} << false << 0
                                             << QStringList{"lumbrado " + version + "\n"} << "";
    QTest::newRow("lumbrado, unknown option")
        << "lumbrado" << QStringList{"--vite"} << true << 2 << QStringList{}
        << "lumbrado : Option inconnue \"vite\".\nUtilisation : ";
    QTest::newRow("quelbrin --help")
        << "quelbrin" << QStringList{"--help"} << true << 0 << quelbrinHelp << "";
    QTest::newRow("quelbrin --version, no display")
        << "quelbrin" << QStringList{"--version"} << false << 0
        << QStringList{"quelbrin " + version + "\n"} << "";
    QTest::newRow("quelbrin, a file")
        << "quelbrin" << QStringList{"photo.bmp"} << true << 2 << QStringList{}
        << "quelbrin : Argument inattendu : photo.bmp\nUtilisation : ";
}

void TestCommandLine::textAnswers() {
    QFETCH(QString, executable);
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    QTemporaryDir home;
    QProcessEnvironment e = environment(home);
    if (!display) {
        e.remove("QT_QPA_PLATFORM");
        e.remove("DISPLAY");
        e.remove("WAYLAND_DISPLAY");
    }
    QProcess process;
    process.setProcessEnvironment(e);
    process.start(program(executable), arguments);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    if (out.size() == 1) QCOMPARE(output, out.constFirst());
    for (const QString& text : out)
        QVERIFY2(output.contains(text), qPrintable(text + " not in:\n" + output));
    QVERIFY2(!output.contains("Displays"), qPrintable(output)); // none of Qt's English
    if (err.isEmpty())
        QCOMPARE(errors, QString());
    else
        QVERIFY2(errors.contains(err), qPrintable(errors));
    // A text answer never starts the program: no temporary folder was claimed.
    QVERIFY(!QFileInfo::exists(home.filePath("temp")));
}

void TestCommandLine::opensGivenFile_data() {
    // Files of the test's folder: "a.bmp" 23 x 14 and "b.bmp" 9 x 31.
    QTest::addColumn<QStringList>("arguments"); // "DIR/" stands for the folder's path
    QTest::addColumn<QString>("opened");
    QTest::newRow("a BMP") << QStringList{"DIR/a.bmp"} << "a.bmp";
    QTest::newRow("a path relative to the current folder") << QStringList{"b.bmp"} << "b.bmp";
    QTest::newRow("a file URL") << QStringList{"URL/a.bmp"} << "a.bmp";
    QTest::newRow("several files: the first") << QStringList{"DIR/b.bmp", "DIR/a.bmp"} << "b.bmp";
    QTest::newRow("after --") << QStringList{"--", "DIR/a.bmp"} << "a.bmp";
}

void TestCommandLine::opensGivenFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    QTemporaryDir home;
    QDir files(home.filePath("files"));
    QVERIFY(files.mkpath("."));
    const QMap<QString, QSize> sizes{{"a.bmp", {23, 14}}, {"b.bmp", {9, 31}}};
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        QImage picture(*it, QImage::Format_RGB32);
        picture.fill(QColor(10, 120, 200));
        QVERIFY(picture.save(files.filePath(it.key()), "BMP"));
    }
    arguments.replaceInStrings(QRegularExpression("^DIR/"), files.path() + '/');
    arguments.replaceInStrings(QRegularExpression("^URL/"),
                               QUrl::fromLocalFile(files.path()).toString() + '/');
    QProcess process;
    process.setProcessEnvironment(environment(home));
    process.setWorkingDirectory(files.path());
    process.start(program("lumbrado"), arguments);
    QVERIFY(process.waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(workingPicture(home).size(), sizes[opened], 20000);
    QCOMPARE(process.state(), QProcess::Running);
    stop(process);
}

void TestCommandLine::missingFile() {
    QTemporaryDir home;
    const QString missing = home.filePath("absent.bmp");
    QProcess process;
    process.setProcessEnvironment(environment(home));
    process.start(program("lumbrado"), {missing});
    QVERIFY(process.waitForStarted(5000));
    QString errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += QString::fromUtf8(process.readAllStandardError())).contains(missing), 20000);
    QVERIFY2(errors.contains("lumbrado : Fichier introuvable: " + missing), qPrintable(errors));
    // The window stays, empty: the program started up and opened nothing.
    QCOMPARE(process.state(), QProcess::Running);
    QVERIFY(QFileInfo(home.filePath("temp")).isDir());
    QVERIFY(!QFile::exists(home.filePath("temp/tmp.bmp")));
    stop(process);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
