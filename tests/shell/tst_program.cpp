// The real lumbrado executable as a separate process: it finds the sample configuration installed
// beside it and completes its start-up (the last step makes the temporary folder); without a
// configuration file it stops before that step.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void startsWithSampleConfiguration();
    void stopsWithoutConfiguration();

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
    environment.insert("LUMBRADO_TEMP", temp);
    process.setProcessEnvironment(environment);
    process.start(executable, {});
    Run result;
    if (!process.waitForStarted(5000)) return result;
    bool made = false;
    for (int waited = 0; waited < waitMs && !made; waited += 100) {
        QTest::qWait(100);
        made = QFileInfo(temp).isDir();
    }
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
    QTemporaryDir elsewhere;
    const QString executable = elsewhere.filePath("lumbrado");
    QVERIFY(QFile::copy(QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado"), executable));
    const Run result = run(executable, 2000);
    QVERIFY(result.running); // showing its message box
    QVERIFY(!result.startedUp);
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
