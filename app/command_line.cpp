#include "command_line.h"

#include "document/open_image.h"
#include "shell/main_window.h"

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

void OpenGivenFile(shell::Form1& form, const QStringList& files) {
    if (files.isEmpty()) return;
    QString path = files.constFirst();
    if (path.startsWith(QLatin1String("file:"))) path = QUrl(path).toLocalFile();
    // Taken against the folder the program started in, whatever happens to it later.
    if (!path.isEmpty()) path = QFileInfo(path).absoluteFilePath();
    shell::Form1* f = &form;
    QTimer::singleShot(0, f, [f, path] {
        if (!document::OpenAsChosen(*f, path))
            std::fputs(qPrintable(QStringLiteral("lumbrado : ") + document::missingFileText + path +
                                  QLatin1Char('\n')),
                       stderr);
    });
}

} // namespace app
