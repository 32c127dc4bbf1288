#pragma once

// A fresh lumbrado main window, started as the program starts it but with a chosen screen and a
// configuration file written by the test. Shared by the window suites of every folder.

#include "dessin_notes_configuration.h"

#include "app/start_up.h"
#include "app/wiring.h"
#include "shell/display.h"
#include "shell/main_window.h"

#include "document/working_file.h"
#include "imaging/dib.h"
#include "platform/temp_folder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace fixture {

using ::dessinNotesConfiguration;

// A screen of that many pixels; its work area, in pixels, is the whole screen unless given.
inline platform::ScreenMetrics screen(int widthPixels, int heightPixels, float tpp = 15,
                                      const QRect& workAreaPixels = {}) {
    platform::ScreenMetrics m;
    m.twipsPerPixelX = m.twipsPerPixelY = tpp;
    m.widthTwips = float(widthPixels) * tpp;
    m.heightTwips = float(heightPixels) * tpp;
    const QRect work =
        workAreaPixels.isEmpty() ? QRect(0, 0, widthPixels, heightPixels) : workAreaPixels;
    m.workAreaTwips = QRectF(work.x() * double(tpp), work.y() * double(tpp),
                             work.width() * double(tpp), work.height() * double(tpp));
    return m;
}

// A 24-bit picture with a pattern, so that its pixels can be told apart.
inline QImage pattern(int width, int height, int seed = 0) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[3 * x] = uchar(x * 7 + seed);
            line[3 * x + 1] = uchar(y * 5 + seed * 3);
            line[3 * x + 2] = uchar((x + y) * 3 + seed * 11);
        }
    }
    return image;
}

struct Window {
    QTemporaryDir appDir;
    QTemporaryDir configHome; // holds no lumbrado/Vistoral.ini unless a test writes one
    shell::ProgramValues program;
    std::unique_ptr<shell::Form1> form;
    app::StartUpResult started;

    explicit Window(const platform::ScreenMetrics& metrics = screen(1024, 768),
                    const QByteArray& configuration = dessinNotesConfiguration()) {
        QFile file(appDir.filePath(QStringLiteral("Vistoral.ini")));
        if (file.open(QIODevice::WriteOnly)) file.write(configuration);
        file.close();
        form = std::make_unique<shell::Form1>(program);
        app::WireWindow(*form);
        app::StartUpEnvironment environment;
        environment.appDir = appDir.path() + QLatin1Char('/');
        environment.configHome = configHome.path();
        environment.screen = metrics;
        started = app::StartUp(*form, environment);
    }

    shell::Form1& operator*() { return *form; }
    shell::Form1* operator->() { return form.get(); }

    // What opening a picture file does, as far as this window's parts go: a fresh document, the
    // picture read into currentDib, written to the working file and shown.
    bool open(const QString& path) {
        document::ResetDocument(*form);
        form->state.openedPath = path;
        form->state.loadPath = path;
        form->state.undoDib = 0;
        form->program.currentDib = imaging::ReadFileIntoDIB(path);
        if (form->program.currentDib == 0) return false;
        form->state.lastWriteResult = qint16(imaging::WriteDIBToFile(
            form->program.currentDib, form->program.workingPath, form->program.workingFormat));
        if (form->state.lastWriteResult == 0) return false;
        shell::RefreshDisplay(*form);
        return true;
    }

    // Writes a picture as a BMP file in the test's folder and opens it.
    bool openPicture(const QImage& picture, const QString& name = QStringLiteral("photo.bmp")) {
        const QString path = appDir.filePath(name);
        if (!picture.save(path, "BMP")) return false;
        return open(path);
    }
};

// While it lives, files this process writes can grow to `bytes` at most: writes of the working
// file fail as on a full disk (and for root too, unlike a read-only folder).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
};

// The file's content as a hash, to tell whether anything wrote it; empty when it cannot be read.
inline QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// The picture the working file holds now.
inline QImage workingPicture(const shell::Form1& form) {
    return QImage(form.program.workingPath).convertToFormat(QImage::Format_RGB888);
}

inline QImage same(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB888);
}

// The current picture (currentDib), in the format of same().
inline QImage currentPicture(const shell::Form1& form) {
    return same(imaging::DIBImage(form.program.currentDib));
}

} // namespace fixture
