#pragma once

// A fresh lumbrado main window with every subsystem's part (app::Workbench), started as the
// program starts it but with a chosen screen and a configuration file written by the test. Shared
// by the suites of the flows a user drives, in every folder.

#include "dessin_notes_configuration.h"

#include "app/app_wiring.h"
#include "compose/compose_wiring.h"
#include "document/document_wiring.h"
#include "imaging/dib.h"
#include "operations/operations_wiring.h"
#include "platform/temp_folder.h"
#include "shell/display.h"
#include "shell/main_window.h"

#include <QCryptographicHash>
#include <QRadioButton>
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

// A subsystem's part of a window, for the suites' helpers that are handed the window alone.
template <typename Part> Part& partOf(const shell::Form1& form, const char* name) {
    auto* part = dynamic_cast<Part*>(
        form.findChild<QObject*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly));
    Q_ASSERT(part != nullptr);
    return *part;
}
inline document::DocumentPart& documentPart(const shell::Form1& form) {
    return partOf<document::DocumentPart>(form, "DocumentPart");
}
inline document::Document& doc(const shell::Form1& form) {
    return documentPart(form).document;
}
inline compose::ComposePart& compose(const shell::Form1& form) {
    return partOf<compose::ComposePart>(form, "ComposePart");
}
inline operations::OperationsPart& operations(const shell::Form1& form) {
    return partOf<operations::OperationsPart>(form, "OperationsPart");
}
inline const shell::Configuration& configuration(const shell::Form1& form) {
    return documentPart(form).opening.configuration;
}
// The operator buttons: Option1 to Option6 of the colour panel, Option7 to Option12 of the merge
// panel.
inline QRadioButton* option(const shell::Form1& form, int number) {
    return number <= 6 ? compose(form).colourPanel.Option[size_t(number)]
                       : compose(form).mergePanel.Option[size_t(number)];
}

struct Window {
    QTemporaryDir appDir;
    QTemporaryDir configHome; // holds no lumbrado/Vistoral.ini unless a test writes one
    std::unique_ptr<app::Workbench> bench;
    shell::Form1* form = nullptr; // the window, bench->window
    app::StartUpResult started;

    explicit Window(const platform::ScreenMetrics& metrics = screen(1024, 768),
                    const QByteArray& configuration = dessinNotesConfiguration()) {
        QFile file(appDir.filePath(QStringLiteral("Vistoral.ini")));
        if (file.open(QIODevice::WriteOnly)) file.write(configuration);
        file.close();
        bench = std::make_unique<app::Workbench>();
        form = &bench->window;
        app::StartUpEnvironment environment;
        environment.appDir = appDir.path() + QLatin1Char('/');
        environment.configHome = configHome.path();
        environment.screen = metrics;
        started = app::StartUp(*bench, environment);
    }

    document::Document& doc() { return bench->document(); }
    compose::ComposePart& compose() { return bench->compose; }
    operations::OperationsPart& operations() { return bench->operations; }
    const shell::Configuration& configuration() const { return bench->configuration; }

    shell::Form1& operator*() { return *form; }
    shell::Form1* operator->() { return form; }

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
inline QImage workingPicture(Window& w) {
    return workingPicture(w.doc());
}
inline QImage workingPicture(const shell::Form1& form) {
    return workingPicture(doc(form));
}

inline QImage same(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB888);
}

// The current picture (currentDib), in the format of same().
inline QImage currentPicture(const document::Document& document) {
    return same(imaging::DIBImage(document.current()));
}
inline QImage currentPicture(Window& w) {
    return currentPicture(w.doc());
}
inline QImage currentPicture(const shell::Form1& form) {
    return currentPicture(doc(form));
}

} // namespace fixture
