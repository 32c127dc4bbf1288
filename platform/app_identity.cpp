#include "app_identity.h"

#include "deferred_icon.h"

#include <QFile>
#include <QGuiApplication>

namespace platform {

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
    // Looked up when a window first shows it: finding it in the theme and decoding the built-in
    // sizes cost a start some 20 ms.
    QGuiApplication::setWindowIcon(
        DeferredIcon([desktopId] { return QIcon::fromTheme(desktopId, BuiltInIcon(desktopId)); }));
}

void SetApplicationIdentity(const QString& desktopId) {
    SetDesktopEntry(desktopId);
    SetProgramIcon(desktopId);
}

} // namespace platform
