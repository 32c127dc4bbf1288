#pragma once

// Another program on the X clipboard: xclip, run as a real process. Reading the clipboard through
// it makes this process serve its own clipboard meanwhile (the event loop keeps running), so a
// suite can read back what this program put there.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QtTest>

namespace support {

// Runs a program to its end (at most 15 s) while this process goes on serving the clipboard and
// its windows: its output, and its exit code (-1 when it did not end normally).
inline QByteArray runServing(const QString& program, const QStringList& arguments,
                             int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        if (exitCode != nullptr) *exitCode = -1;
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 15000)
        QTest::qWait(20);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (exitCode != nullptr) *exitCode = code;
    return process.readAllStandardOutput();
}

// The clipboard's data of that type read by xclip ("TARGETS" lists the types on offer).
inline QByteArray xclipOut(const QString& type, int* exitCode = nullptr) {
    return runServing(QStringLiteral("xclip"),
                      {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                       QStringLiteral("-o"), QStringLiteral("-t"), type},
                      exitCode);
}

// The data of that type when xclip read it, empty otherwise.
inline QByteArray xclipData(const QString& type) {
    int exitCode = -1;
    const QByteArray data = xclipOut(type, &exitCode);
    return exitCode == 0 ? data : QByteArray();
}

// Another program, xclip, owns the clipboard with data of one type until another owner takes
// it, and is ended when this goes.
class XclipOwner {
public:
    XclipOwner(const QByteArray& data, const QString& type) {
        process.start(QStringLiteral("xclip"),
                      {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                       QStringLiteral("-t"), type, QStringLiteral("-i"), QStringLiteral("-quiet")});
        started = process.waitForStarted(5000);
        process.write(data);
        process.closeWriteChannel();
    }
    ~XclipOwner() {
        process.kill();
        process.waitForFinished(2000);
    }
    XclipOwner(const XclipOwner&) = delete;
    XclipOwner& operator=(const XclipOwner&) = delete;

    QProcess process;
    bool started = false;
};

} // namespace support
