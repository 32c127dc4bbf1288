#include "app_wiring.h"

#include "shut_down.h"

#include "compose/compose_wiring.h"
#include "document/document_wiring.h"
#include "launcher/launcher_wiring.h"
#include "operations/colour_reduction.h"
#include "operations/operations_wiring.h"
#include "output/output_wiring.h"
#include "shell/controls.h"
#include "shell/shell_wiring.h"

namespace app {

Workbench::Workbench()
    : documentPart((shell::WireShell(window), document::WireDocument(window, configuration))),
      compose(compose::WireCompose(window, documentPart.document)),
      operations(operations::WireOperations(window, documentPart.document, compose.exchange)) {
    output::WireOutput(window, document());
    launcher::WireLauncher(window, document(), configuration, compose.exchange);
    QObject::connect(&window, &shell::MainWindow::closing, &window,
                     [this] { ShutDown(window, document()); });
}

document::Document& Workbench::document() {
    return documentPart.document;
}

bool Workbench::openFromOutside(const QString& path) {
    return document::OpenFromOutside(window, documentPart.opening, path);
}

StartUpResult StartUp(Workbench& workbench, const StartUpEnvironment& environment) {
    shell::MainWindow& form = workbench.window;
    shell::Configuration& configuration = workbench.configuration;
    StartUpResult result;

    configuration.appDir = environment.appDir.endsWith(QLatin1Char('/'))
                               ? environment.appDir
                               : environment.appDir + QLatin1Char('/');
    const shell::ConfigurationSource source = shell::ApplyConfigurationFile(
        {configuration.appDir, environment.configHome, environment.configDirs}, configuration,
        form.menus);
    result.pathsLookedAt = source.pathsLookedAt;
    if (!source.ok) return result;

    form.layOut(environment.screen);

    // The window's own temporary folder, made if missing: the usual one, or the next free one
    // while another window runs. One that cannot be made shows later as failed writes of the
    // working file.
    document::Document& document = workbench.document();
    document.claimWindowFolder();

    // With no full-colour copy yet, the handler of "Conserver le Nombre de Couleurs d'Origine"
    // only moves the check marks: Gardervco ticked, huitbit not.
    operations::OpenedColoursOption(document, {form.menus.huitbit, form.menus.Gardervco});

    result.ok = true;
    return result;
}

} // namespace app
