// lumbrado: the image-retouching workbench. "lumbrado [fichier...]": the first file opens once
// the window shows; --help and --version answer in French.
#include "app_wiring.h"
#include "command_line.h"
#include "start_up.h"

#include "imaging/dib.h"
#include "shell/deferred_icons_style.h"
#include "platform/app_identity.h"
#include "platform/french_translations.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    const QString name = QStringLiteral("lumbrado");
    if (const auto status = platform::AnswerTextOnly(argc, argv, name, app::LumbradoSyntax()))
        return *status;
    QApplication application(argc, argv);
    // Before any widget is made, so that every one has it.
    QApplication::setStyle(new shell::DeferredIconsStyle);
    const QString desktopId = QStringLiteral("org.lumbrado.lumbrado");
    platform::SetDesktopEntry(desktopId);
    QApplication::setApplicationName(name);
    // Before anything shows or reads the command line: Qt's own texts in French.
    platform::InstallFrenchTranslations(application);
    const platform::CommandLineRequest request =
        platform::ReadCommandLine(QApplication::arguments(), app::LumbradoSyntax());
    if (request.exit) return request.exitCode;

    app::Workbench workbench;
    shell::MainWindow& form = workbench.window;
    const app::StartUpResult started = app::StartUp(workbench, app::DefaultEnvironment());
    if (!started.ok) {
        platform::SetProgramIcon(desktopId);
        QMessageBox::critical(nullptr, QStringLiteral("Lumbrado"),
                              app::ConfigurationMissingMessage(started.pathsLookedAt));
        return 1;
    }
    form.showMaximized();
    // The main window shows an icon of its own; the dialogs, made later, show the program's.
    platform::SetProgramIcon(desktopId);
    app::OpenGivenFile(workbench, request.files);
    // A session that ends the program (SIGTERM, SIGHUP) ends it as "Quitter" does. Every event
    // loop leaves first, a dialog's included, so that no handler goes on after the shut-down.
    platform::TerminationSignals endRequests;
    QObject::connect(&endRequests, &platform::TerminationSignals::requested, &application,
                     [] { QCoreApplication::exit(0); });
    const int status = application.exec();
    if (form.isVisible()) form.close();
    // The working file's writes are complete for every reader at once; this waits for them to
    // reach the disk too before the program ends.
    imaging::FlushPendingWrites();
    return status;
}
