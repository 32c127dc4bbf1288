#pragma once

#include "platform/twips.h"

#include <QString>
#include <QStringList>

namespace app {

// What start-up reads from the machine, passed in so that a test can start a window for any
// screen and any configuration folder.
struct StartUpEnvironment {
    QString appDir;         // the program's folder followed by "/"
    QString configHome;     // $XDG_CONFIG_HOME or ~/.config
    QStringList configDirs; // $XDG_CONFIG_DIRS or /etc/xdg
    platform::ScreenMetrics screen;
};

// The real machine: the executable's folder, the user's and the system's configuration folders,
// the primary screen.
StartUpEnvironment DefaultEnvironment();

struct StartUpResult {
    bool ok = false;
    QStringList pathsLookedAt; // where the configuration file was looked for
};

// The message box text when the configuration file is missing or unreadable.
QString ConfigurationMissingMessage(const QStringList& pathsLookedAt);

} // namespace app
