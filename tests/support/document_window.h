#pragma once

// A test window of lumbrado started as the program starts one, with a chosen screen and a
// configuration file written by the test, and what the suites do with it: open a picture, read
// back the working file and the current picture, fill the disk. DocumentWindow wires the shell and
// the document's part alone; window_fixture.h gives the whole program.

#include "dessin_notes_configuration.h"

#include "document/document_wiring.h"
#include "imaging/dib.h"
#include "platform/temp_folder.h"
#include "shell/configuration.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/shell_wiring.h"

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

// The parts of a window, for the suites' helpers that are handed the window alone.
template <typename Part> Part& partOf(const shell::MainWindow& form, const char* name) {
    auto* part = dynamic_cast<Part*>(
        form.findChild<QObject*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly));
    Q_ASSERT(part != nullptr);
    return *part;
}
inline document::DocumentPart& documentPart(const shell::MainWindow& form) {
    return partOf<document::DocumentPart>(form, "DocumentPart");
}
inline document::Document& doc(const shell::MainWindow& form) {
    return documentPart(form).document;
}
inline const shell::Configuration& configuration(const shell::MainWindow& form) {
    return documentPart(form).opening.configuration;
}

// What both kinds of test window share: the test's folders (the program's folder, with the
// configuration file the test wrote, and an empty configuration home), the window and its
// document, and opening a picture.
struct WindowBase {
    QTemporaryDir appDir;
    QTemporaryDir configHome; // holds no lumbrado/Vistoral.ini unless a test writes one
    shell::MainWindow* form = nullptr;

    shell::MainWindow& operator*() { return *form; }
    shell::MainWindow* operator->() { return form; }
    document::Document& doc() { return fixture::doc(*form); }

    // What opening a picture file does, as far as this window's parts go: a fresh document, the
    // picture read into currentDib, written to the working file and shown.
    bool open(const QString& path) {
        document::Document& d = doc();
        d.reset();
        d.setOpenedPath(path);
        d.setLoadPath(path);
        d.setCurrent(imaging::ReadFileIntoDIB(path));
        if (d.current() == 0) return false;
        if (!d.writeWorkingFile(d.current())) return false;
        d.refresh();
        return true;
    }

    // Writes a picture as a BMP file in the test's folder and opens it.
    bool openPicture(const QImage& picture, const QString& name = QStringLiteral("photo.bmp")) {
        const QString path = appDir.filePath(name);
        if (!picture.save(path, "BMP")) return false;
        return open(path);
    }

protected:
    void writeConfiguration(const QByteArray& configuration) {
        QFile file(appDir.filePath(QStringLiteral("Vistoral.ini")));
        if (file.open(QIODevice::WriteOnly)) file.write(configuration);
    }
};

// A window with the shell's items and the document's part alone (the opening, the menus that
// re-read the working file, undo, the deletion of the source), started as the program starts a
// window: what a suite of the document needs, without the rest of the program.
struct DocumentWindow : WindowBase {
    shell::Configuration configuration; // outlives the window, whose parts hold on to it
    std::unique_ptr<shell::MainWindow> window;
    bool started = false;

    explicit DocumentWindow(const platform::ScreenMetrics& metrics = screen(1024, 768),
                            const QByteArray& configurationFile = dessinNotesConfiguration()) {
        writeConfiguration(configurationFile);
        window = std::make_unique<shell::MainWindow>();
        form = window.get();
        shell::WireShell(*form);
        document::WireDocument(*form, configuration);
        configuration.appDir = appDir.path() + QLatin1Char('/');
        started = shell::ApplyConfigurationFile({configuration.appDir, configHome.path(), {}},
                                                configuration, form->menus)
                      .ok;
        if (!started) return;
        form->layOut(metrics);
        doc().claimWindowFolder();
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
inline QImage workingPicture(const document::Document& document) {
    return QImage(document.workingPath()).convertToFormat(QImage::Format_RGB888);
}
inline QImage workingPicture(WindowBase& w) {
    return workingPicture(w.doc());
}
inline QImage workingPicture(const shell::MainWindow& form) {
    return workingPicture(doc(form));
}

inline QImage same(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB888);
}

// The current picture (currentDib), in the format of same().
inline QImage currentPicture(const document::Document& document) {
    return same(imaging::DIBImage(document.current()));
}
inline QImage currentPicture(WindowBase& w) {
    return currentPicture(w.doc());
}
inline QImage currentPicture(const shell::MainWindow& form) {
    return currentPicture(doc(form));
}

} // namespace fixture
