/*
 * Builds the help's description and file argument, and opens the first file given on the command
 * line. OpenGivenFile turns a file: URL into a local path and makes it absolute at once, then
 * defers the opening with a zero-delay timer on the window, so it runs only once the event loop
 * starts.
 */
#include "command_line.h"

#include "app_wiring.h"

#include "document/open_image.h"

#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace app {

platform::CommandLineSyntax LumbradoSyntax() {
    platform::CommandLineSyntax syntax;
    syntax.description = QStringLiteral(
        "Lumbrado, atelier de retouche d'images. Le fichier donné s'ouvre au démarrage comme "
        "par « Fichiers », « Ouvrir », « Autres » ; si plusieurs sont donnés, seul le premier "
        "s'ouvre.");
    syntax.fileName = QStringLiteral("fichier");
    syntax.fileDescription = QStringLiteral("Image à ouvrir au démarrage.");
    return syntax;
}

void OpenGivenFile(Workbench& workbench, const QStringList& files) {
    if (files.isEmpty()) return;
    QString path = files.constFirst();
    if (path.startsWith(QLatin1String("file:"))) path = QUrl(path).toLocalFile();
    // Taken against the folder the program started in, whatever happens to it later.
    if (!path.isEmpty()) path = QFileInfo(path).absoluteFilePath();
    Workbench* w = &workbench;
    // The timer takes the window as context, so the opening is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, &workbench.window, [w, path] {
        // A false result is also written to standard error, as the program name, missingFileText
        // and the path.
        if (!w->openFromOutside(path))
            std::fputs(qPrintable(QStringLiteral("lumbrado : ") + document::missingFileText + path +
                                  QLatin1Char('\n')),
                       stderr);
    });
}

} // namespace app
