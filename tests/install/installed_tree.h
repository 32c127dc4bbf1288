#pragma once

// What the install suites check in an installed tree, a scratch prefix or the /usr of an
// unpacked Debian package: where the install rules put each file, and that the programs run
// from those files alone.

#include "../imaging/encode_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace installed {

struct Run {
    int status = -1; // -1 for a hang, a crash or a program that would not start
    QByteArray out, err;
};

// Runs a program to its end, for at most timeoutMs.
inline Run run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               int timeoutMs = 300000) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = p.readAllStandardError();
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    if (p.exitStatus() == QProcess::NormalExit) r.status = p.exitCode();
    return r;
}

// The folders of a tree installed under prefix, as the install rules lay it out.
struct Tree {
    QString prefix;
    QString folder(const char* installDir) const {
        return QDir::cleanPath(prefix + "/" + QLatin1String(installDir)) + "/";
    }
    QString bin() const { return folder(LUMBRADO_INSTALL_BINDIR); }
    QString helpers() const { return folder(LUMBRADO_INSTALL_HELPERDIR); }
    QString data() const { return folder(LUMBRADO_INSTALL_DATADIR); }
};

// The three programs, the only files of bin/.
inline const QStringList programs = {"dibtool", "lumbrado", "quelbrin"};

// Every file under root as a path relative to it, sorted.
inline QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The files under root that are test suites, benchmarks or fuzz targets.
inline QStringList testFilesUnder(const QString& root) {
    QStringList found;
    for (const QString& file : filesUnder(root)) {
        const QString name = QFileInfo(file).fileName();
        if (name.startsWith("tst_") || name.startsWith("bench") || name.startsWith("fuzz_"))
            found << file;
    }
    return found;
}

// The files under root holding the bytes of needle in what a program can read as it runs: ELF
// files are looked at without their debug information (objcopy --strip-debug, as a
// distribution's packaging strips them), which records where they were compiled. Sets *error
// and returns nothing when objcopy is missing or fails.
inline QStringList filesContaining(const QString& root, const QByteArray& needle, QString* error) {
    const QString objcopy = QStandardPaths::findExecutable("objcopy");
    if (objcopy.isEmpty()) {
        *error = "objcopy (package binutils) is not installed";
        return {};
    }
    QTemporaryDir scratch;
    QStringList found;
    for (const QString& file : filesUnder(root)) {
        const QString path = root + "/" + file;
        QFile in(path);
        if (QFileInfo(path).isSymLink() || !in.open(QIODevice::ReadOnly)) continue;
        QByteArray bytes = in.readAll();
        if (bytes.startsWith("\x7F"
                             "ELF")) {
            const QString stripped = scratch.filePath("stripped");
            const Run r = run(objcopy, {"--strip-debug", path, stripped});
            QFile out(stripped);
            if (r.status != 0 || !out.open(QIODevice::ReadOnly)) {
                *error = "objcopy failed on " + path + ": " + QString::fromLocal8Bit(r.err);
                return {};
            }
            bytes = out.readAll();
        }
        if (bytes.contains(needle)) found << file;
    }
    return found;
}

// A picture file in folder that only GraphicsMagick reads (a TIFF of 4-bit RGB samples), so that
// reading it needs the GraphicsMagick module.
inline QString writeMagickOnlyFile(const QString& folder) {
    const QString path = folder + "/sample.tif";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(iotest::tiffRgb4(iotest::palettePicture(37, 21, 40)));
    return path;
}
inline const QByteArray magickOnlyInfo = "37 21 24 "; // width, height, bits per pixel

// An environment for an installed program: the offscreen platform, a temporary folder of its
// own (temp), and user and system configuration folders that hold nothing.
inline QProcessEnvironment environment(const QString& scratch, const QString& temp) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("LUMBRADO_TEMP", temp);
    e.insert("XDG_CONFIG_HOME", scratch + "/empty-config-home");
    e.insert("XDG_CONFIG_DIRS", scratch + "/empty-config-dir");
    return e;
}

// `dibtool info` on file by the installed dibtool of tree.
inline Run dibtoolInfo(const Tree& tree, const QString& file, const QString& scratch,
                       const QString& temp) {
    return run(tree.bin() + "dibtool", {"info", file}, environment(scratch, temp), 60000);
}

// Starts an installed lumbrado and tells whether its start-up completes within waitMs: it claims
// its temporary folder only once it has read a configuration file; without one it stops at its
// message box. The program is ended either way.
inline bool lumbradoStartsUp(const QString& executable, const QString& scratch, int waitMs) {
    const QString temp = scratch + "/lumbrado-temp";
    QDir(temp).removeRecursively();
    QProcess p;
    p.setProcessEnvironment(environment(scratch, temp));
    p.start(executable, {});
    if (!p.waitForStarted(5000)) return false;
    bool started = false;
    for (int waited = 0; waited <= waitMs && !started; waited += 100) {
        started = QFileInfo(temp).isDir();
        if (!started) QTest::qWait(100);
    }
    p.kill();
    p.waitForFinished(5000);
    return started;
}

} // namespace installed
