// The real lumbrado executable as a separate process: it finds the sample configuration beside it
// in the build tree and completes its start-up (which claims its temporary folder); without a
// configuration file it stops before that step. Two programs running at once hold two folders.
#include "../imaging/encode_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// True while some program holds the folder's lock.
bool lockHeld(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + "/lumbrado.lock").constData(), O_RDWR);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool waitFor(const std::function<bool()>& condition, int waitMs) {
    for (int waited = 0; waited < waitMs; waited += 100) {
        if (condition()) return true;
        QTest::qWait(100);
    }
    return condition();
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void startsWithSampleConfiguration();
    void stopsWithoutConfiguration();
    void secondProgramTakesAnotherFolder();
    void sessionEndIsAQuit_data();
    void sessionEndIsAQuit();

private:
    struct Run {
        bool running = false;   // still running after the wait
        bool startedUp = false; // the temporary folder appeared
    };
    // Starts the executable at path and watches it for at most waitMs.
    static Run run(const QString& executable, int waitMs);
};

TestProgram::Run TestProgram::run(const QString& executable, int waitMs) {
    QTemporaryDir home;
    const QString temp = home.filePath("temp");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", home.filePath("config")); // no Vistoral.ini there
    environment.insert("XDG_CONFIG_DIRS", home.filePath("xdg"));    // nor there
    environment.insert("LUMBRADO_TEMP", temp);
    process.setProcessEnvironment(environment);
    process.start(executable, {});
    Run result;
    if (!process.waitForStarted(5000)) return result;
    const bool made = waitFor([&] { return QFileInfo(temp).isDir(); }, waitMs);
    // Either way the program is still running: its window, or the message box about the file.
    result.running = process.state() == QProcess::Running;
    result.startedUp = made;
    process.kill();
    process.waitForFinished(5000);
    return result;
}

void TestProgram::startsWithSampleConfiguration() {
    const QString executable = QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado");
    QVERIFY(QFile::exists(QStringLiteral(LUMBRADO_BIN_DIR "/Vistoral.ini")));
    QVERIFY(QFile::exists(QStringLiteral(LUMBRADO_BIN_DIR "/Lisez.moi")));
    const Run result = run(executable, 10000);
    QVERIFY(result.startedUp);
    QVERIFY(result.running);
}

void TestProgram::stopsWithoutConfiguration() {
    // In a bin/ folder of its own, so that its installed sample would be looked for inside the
    // test's folder too.
    QTemporaryDir elsewhere;
    QVERIFY(QDir().mkpath(elsewhere.filePath("bin")));
    const QString executable = elsewhere.filePath("bin/lumbrado");
    QVERIFY(QFile::copy(QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado"), executable));
    const Run result = run(executable, 2000);
    QVERIFY(result.running); // showing its message box
    QVERIFY(!result.startedUp);
}

void TestProgram::secondProgramTakesAnotherFolder() {
    QTemporaryDir home;
    const QString temp = home.filePath("temp");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_CONFIG_DIRS", home.filePath("xdg"));
    environment.insert("LUMBRADO_TEMP", temp);
    QProcess first;
    QProcess second;
    for (QProcess* p : {&first, &second})
        p->setProcessEnvironment(environment);
    first.start(QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado"), {});
    QVERIFY(waitFor([&] { return lockHeld(temp); }, 10000));
    second.start(QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado"), {});
    QVERIFY(waitFor([&] { return lockHeld(temp + "-2"); }, 10000));
    // The first program's end frees its folder for the next one; the second keeps its own.
    first.kill();
    first.waitForFinished(5000);
    QVERIFY(waitFor([&] { return !lockHeld(temp); }, 5000));
    QVERIFY(lockHeld(temp + "-2"));
    second.kill();
    second.waitForFinished(5000);
}

// A session ends lumbrado with SIGTERM or SIGHUP, also after GraphicsMagick has read a picture
// (it would install handlers of its own): the program shuts down as "Quitter" does, deleting the
// working file and giving its folder back, and exits with status 0.
void TestProgram::sessionEndIsAQuit_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestProgram::sessionEndIsAQuit() {
    QFETCH(int, signalNumber);
    QTemporaryDir home;
    const QString temp = home.filePath("temp");
    // A layout only GraphicsMagick reads, so that its module, and with it GraphicsMagick's own
    // start-up, is loaded.
    const QString picture = home.filePath("image.tif");
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(iotest::tiffRgb4(iotest::palettePicture(5, 3, 4)));
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_CONFIG_DIRS", home.filePath("xdg"));
    environment.insert("LUMBRADO_TEMP", temp);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado"), {picture});
    QVERIFY(process.waitForStarted(5000));
    const QString working = temp + "/tmp.bmp";
    QVERIFY2(waitFor([&] { return QFile::exists(working); }, 10000),
             "the TIFF file was not opened");
    QVERIFY(lockHeld(temp));

    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(!process.readAllStandardError().contains("Magick"), "GraphicsMagick took the signal");
    QVERIFY(!QFile::exists(working));
    QVERIFY(!lockHeld(temp));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
