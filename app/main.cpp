// lumbrado: the image-retouching workbench. Takes no arguments.
#include "start_up.h"
#include "wiring.h"

#include "imaging/dib.h"
#include "platform/app_identity.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    platform::SetApplicationIdentity(QStringLiteral("org.lumbrado.lumbrado"));
    QApplication::setApplicationName(QStringLiteral("lumbrado"));

    shell::ProgramValues program;
    shell::Form1 form(program);
    app::WireWindow(form);
    const app::StartUpResult started = app::StartUp(form, app::DefaultEnvironment());
    if (!started.ok) {
        QMessageBox::critical(nullptr, QStringLiteral("Lumbrado"),
                              app::ConfigurationMissingMessage(started.pathsLookedAt));
        return 1;
    }
    form.showMaximized();
    const int status = application.exec();
    // The working file's writes are complete for every reader at once; this waits for them to
    // reach the disk too before the program ends.
    imaging::FlushPendingWrites();
    return status;
}
