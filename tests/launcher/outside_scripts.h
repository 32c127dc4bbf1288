#pragma once

// Small outside programs for the launcher suites: shell scripts written into a folder of their
// own, each leaving what it saw (its arguments, its directory) in a file of that folder, written
// through a rename so that a test never reads half of it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

struct OutsideScripts {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes a /bin/sh script (DIR names this folder inside it); runnable unless told otherwise.
    QString script(const QString& name, const QByteArray& body, bool runnable = true) const {
        const QString file = path(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return {};
        out.write("#!/bin/sh\nDIR='" + QFile::encodeName(dir.path()) + "'\n" + body + "\n");
        out.close();
        QFile::Permissions read =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (runnable) read |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        out.setPermissions(read);
        return file;
    }

    // A script that records its arguments, one a line, in `record`.
    QString recorder(const QString& name, const QString& record) const {
        return script(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$DIR/" +
                                record.toUtf8() + ".part\" && mv \"$DIR/" + record.toUtf8() +
                                ".part\" \"$DIR/" + record.toUtf8() + "\"");
    }

    // The file appears within `timeoutMs`.
    bool waitFor(const QString& name, int timeoutMs = 10000) const {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(path(name)) && clock.elapsed() < timeoutMs)
            QTest::qWait(20);
        return QFile::exists(path(name));
    }

    // The lines of a record once it exists (empty after `timeoutMs` without it).
    QStringList waitForRecord(const QString& record, int timeoutMs = 10000) const {
        waitFor(record, timeoutMs);
        QFile in(path(record));
        if (!in.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    // No record appears within a while that a started program would have needed.
    bool staysWithoutRecord(const QString& record, int waitMs = 600) const {
        QTest::qWait(waitMs);
        return !QFile::exists(path(record));
    }
};
