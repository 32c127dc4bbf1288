#include "app_identity.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

#include <optional>

namespace platform {

namespace {

// The program's icon, found when a window first shows it: looking it up in the icon theme and
// decoding the built-in sizes cost a start some 20 ms, while the main window shows an icon of
// its own and the program's icon is first needed by a dialog.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(QString desktopId) : desktopId(std::move(desktopId)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!resolved) resolved = QIcon::fromTheme(desktopId, BuiltInIcon(desktopId));
        return *resolved;
    }

    QString desktopId;
    std::optional<QIcon> resolved;
};

} // namespace

QIcon BuiltInIcon(const QString& desktopId) {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString path =
            QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(desktopId);
        if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
    }
    return icon;
}

void SetDesktopEntry(const QString& desktopId) {
    QGuiApplication::setDesktopFileName(desktopId);
}

void SetProgramIcon(const QString& desktopId) {
    QGuiApplication::setWindowIcon(QIcon(new DeferredIconEngine(desktopId)));
}

void SetApplicationIdentity(const QString& desktopId) {
    SetDesktopEntry(desktopId);
    SetProgramIcon(desktopId);
}

} // namespace platform
