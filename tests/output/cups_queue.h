#pragma once

// A real CUPS print queue for the printing tests: the scheduler (started here when none answers,
// which needs root or a password-free sudo) and a cups-pdf queue of this test that writes each job
// as a PDF file into a folder of its own. Everything added is taken away again at the end, and a
// scheduler started here is stopped.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <unistd.h>

namespace cups {

class TestQueue {
public:
    // suffix tells apart two queues of one test.
    explicit TestQueue(const QString& suffix = QString()) {
        instance =
            QStringLiteral("lumbrado%1%2").arg(QCoreApplication::applicationPid()).arg(suffix);
        name =
            QStringLiteral("LumbradoTest%1%2").arg(QCoreApplication::applicationPid()).arg(suffix);
        // Within cups-pdf's own spool folder, where a confined cups-pdf may write.
        output = QStringLiteral("/var/spool/cups-pdf/") + instance;
    }
    ~TestQueue() { stop(); }
    TestQueue(const TestQueue&) = delete;
    TestQueue& operator=(const TestQueue&) = delete;

    // Starts what is missing; false with the reason when it cannot.
    bool start(QString& why) {
        for (const char* tool : {"cupsd", "lpadmin", "lpstat", "cupsenable", "cupsdisable"})
            if (QStandardPaths::findExecutable(
                    QString::fromLatin1(tool),
                    {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
                    .isEmpty()) {
                why = QStringLiteral("%1 is not installed (package cups)").arg(tool);
                return false;
            }
        if (!QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))) {
            why = QStringLiteral("the cups-pdf backend is not installed (printer-driver-cups-pdf)");
            return false;
        }
        if (geteuid() != 0 &&
            QProcess::execute(QStringLiteral("sudo"),
                              {QStringLiteral("-n"), QStringLiteral("true")}) != 0) {
            why = QStringLiteral("neither root nor a password-free sudo: cannot start cupsd or add "
                                 "a queue");
            return false;
        }
        if (!schedulerAnswers()) {
            QStringList command = asAdmin();
            command << QStringLiteral("/usr/sbin/cupsd") << QStringLiteral("-f");
            scheduler.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            scheduler.start(command.takeFirst(), command);
            if (!scheduler.waitForStarted(10000) || !waitFor([] { return schedulerAnswers(); })) {
                why = QStringLiteral("cupsd could not be started: ") + scheduler.errorString();
                scheduler.kill();
                scheduler.waitForFinished();
                return false;
            }
        }
        const QString conf = configurationPath();
        if (!admin(QStringLiteral("mkdir"), {QStringLiteral("-p"), output}) ||
            !admin(QStringLiteral("chmod"), {QStringLiteral("0777"), output}) ||
            !admin(QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("printf 'Out %1\\nAnonDirName %1\\nLabel 0\\n' > %2")
                        .arg(output, conf)})) {
            why = QStringLiteral("the cups-pdf configuration %1 could not be written").arg(conf);
            return false;
        }
        added = admin(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("cups-pdf:/") + instance, QStringLiteral("-m"),
                       QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")});
        if (!added) {
            why = QStringLiteral("lpadmin could not add the cups-pdf queue ") + name;
            return false;
        }
        return true;
    }

    void stop() {
        if (added) admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
        added = false;
        admin(QStringLiteral("rm"), {QStringLiteral("-rf"), output, configurationPath()});
        if (scheduler.state() != QProcess::NotRunning) {
            scheduler.terminate();
            if (!scheduler.waitForFinished(10000)) scheduler.kill();
            scheduler.waitForFinished();
        }
    }

    // Stops or starts the queue (a stopped queue reports an error state).
    bool setEnabled(bool enabled) {
        return admin(enabled ? QStringLiteral("cupsenable") : QStringLiteral("cupsdisable"),
                     {name});
    }

    // The PDF files the queue has written so far.
    QStringList pdfFiles() const {
        QStringList files;
        for (const QString& file : QDir(output).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            files << QDir(output).filePath(file);
        return files;
    }

    // Waits until the queue has no job left and `count` PDF files are complete.
    bool waitForPdfFiles(int count) const {
        return waitFor(
            [&] {
                if (!run(QStringLiteral("lpstat"),
                         {QStringLiteral("-W"), QStringLiteral("not-completed"),
                          QStringLiteral("-o"), name})
                         .trimmed()
                         .isEmpty())
                    return false;
                return pdfFiles().size() >= count;
            },
            120000);
    }

    // The jobs the queue has finished.
    int completedJobs() const {
        const QString list =
            run(QStringLiteral("lpstat"),
                {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), name});
        return int(list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

    QString name;

private:
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(30000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    static bool schedulerAnswers() {
        return run(QStringLiteral("lpstat"), {QStringLiteral("-r")})
            .startsWith(QLatin1String("scheduler is running"));
    }
    template <typename Condition>
    static bool waitFor(Condition condition, int milliseconds = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > milliseconds) return false;
            QThread::msleep(100);
        }
        return true;
    }
    // The prefix that runs a command with the rights to administer CUPS: none as root.
    static QStringList asAdmin() {
        return geteuid() == 0 ? QStringList()
                              : QStringList{QStringLiteral("sudo"), QStringLiteral("-n")};
    }
    static bool admin(const QString& program, const QStringList& arguments) {
        QStringList command = asAdmin();
        command << program << arguments;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(command.takeFirst(), command);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }
    QString configurationPath() const {
        return QStringLiteral("/etc/cups/cups-pdf-") + instance + QStringLiteral(".conf");
    }

    QString instance;
    QString output;
    QProcess scheduler;
    bool added = false;
};

} // namespace cups
