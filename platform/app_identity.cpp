#include "app_identity.h"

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

void SetApplicationIdentity(const QString& desktopId) {
    QGuiApplication::setDesktopFileName(desktopId);
    QGuiApplication::setWindowIcon(QIcon::fromTheme(desktopId, BuiltInIcon(desktopId)));
}

} // namespace platform
