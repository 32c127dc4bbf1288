#pragma once

// A disk that is full: a folder on a small tmpfs filled to its last byte, where the test may mount
// one (as root), else the process's file-size limit, under which every write past 4 KiB fails as
// on a full disk (room enough for a line of ilerr.out, none for a picture). (A name on /dev/full is
// no stand-in: a save writes a new file beside its target and renames it over the target, which as
// root would replace the device itself.)

#include "../support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace fixture {

class FullDisk {
public:
    // A folder holding `older` (a file of that content) as its only file.
    FullDisk(const QString& olderName, const QByteArray& older) {
        const QString folder = dir.filePath(QStringLiteral("disk"));
        QDir().mkpath(folder);
        mounted =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder}) == 0;
        QFile file(QDir(folder).filePath(olderName));
        if (file.open(QIODevice::WriteOnly)) file.write(older);
        file.close();
        if (mounted) {
            // Every page of the disk taken: a new file gets no byte.
            QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
            if (filler.open(QIODevice::WriteOnly)) {
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size() && filler.flush()) {
                }
            }
        } else {
            limit = std::make_unique<FileSizeLimit>(4096);
        }
        path = folder;
    }
    ~FullDisk() {
        limit.reset();
        if (mounted) QProcess::execute(QStringLiteral("umount"), {path});
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString file(const QString& name) const { return QDir(path).filePath(name); }
    // The files in the folder other than the filler.
    QStringList files() const {
        QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }
    bool isTmpfs() const { return mounted; }

private:
    QTemporaryDir dir;
    QString path;
    bool mounted = false;
    std::unique_ptr<FileSizeLimit> limit;
};

} // namespace fixture
