/*
 * Supplies the real machine's start-up inputs, and the text shown when no configuration file could
 * be read.
 */
#include "start_up.h"

#include "shell/configuration.h"

#include <QCoreApplication>

namespace app {

StartUpEnvironment DefaultEnvironment() {
    StartUpEnvironment e;
    e.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    e.configHome = shell::DefaultConfigHome();
    e.configDirs = shell::DefaultConfigDirs();
    e.screen = platform::primaryScreenMetrics();
    return e;
}

// Puts each examined path on its own line under the heading; an empty list leaves the heading
// alone.
QString ConfigurationMissingMessage(const QStringList& pathsLookedAt) {
    return QStringLiteral("Le fichier de configuration Vistoral.ini est introuvable ou illisible."
                          "\n\nEmplacements examinés :\n") +
           pathsLookedAt.join(QLatin1Char('\n'));
}

} // namespace app
