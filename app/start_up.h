#pragma once

#include "platform/twips.h"

#include <QString>
#include <QStringList>

namespace shell {
class Form1;
}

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

// Start-up of the main window, before it is shown, in this order: appDir, the configuration
// (a missing or unreadable file ends start-up with ok = false), twips per pixel, the window over
// the screen's work area, the status line, the panels' places, HidePanels, the window's own
// temporary folder with its working file, the colour options, failureText.
StartUpResult StartUp(shell::Form1& form, const StartUpEnvironment& environment);

// The message box text when the configuration file is missing or unreadable.
QString ConfigurationMissingMessage(const QStringList& pathsLookedAt);

} // namespace app
