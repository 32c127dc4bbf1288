#include "app_wiring.h"

#include "shut_down.h"

#include "compose/compose_wiring.h"
#include "document/document_wiring.h"
#include "imaging/dib.h"
#include "launcher/launcher_wiring.h"
#include "operations/colour_reduction.h"
#include "operations/operations_wiring.h"
#include "output/output_wiring.h"
#include "platform/temp_folder.h"
#include "shell/controls.h"
#include "shell/shell_wiring.h"

namespace app {

Workbench::Workbench()
    : documentPart((shell::WireShell(window), document::WireDocument(window, configuration))),
      compose(compose::WireCompose(window, documentPart.document)),
      operations(operations::WireOperations(window, documentPart.document, compose.exchange)) {
    output::WireOutput(window, document());
    launcher::WireLauncher(window, document(), configuration, compose.exchange);
    QObject::connect(&window, &shell::Form1::closing, &window,
                     [this] { ShutDown(window, document()); });
}

document::Document& Workbench::document() {
    return documentPart.document;
}

bool Workbench::openFromOutside(const QString& path) {
    return document::OpenFromOutside(window, documentPart.opening, path);
}

StartUpResult StartUp(Workbench& workbench, const StartUpEnvironment& environment) {
    shell::Form1& form = workbench.window;
    shell::Configuration& configuration = workbench.configuration;
    StartUpResult result;

    configuration.appDir = environment.appDir.endsWith(QLatin1Char('/'))
                               ? environment.appDir
                               : environment.appDir + QLatin1Char('/');
    const shell::ConfigurationSource source = shell::LoadConfigurationFile(
        {configuration.appDir, environment.configHome, environment.configDirs});
    result.pathsLookedAt = source.pathsLookedAt;
    if (!source.ok) return result;
    shell::ShowConfiguredCaptions(
        form.menus, configuration,
        shell::ReadConfiguration(shell::DecodeConfigurationBytes(source.bytes), configuration));

    // The screen's twips per pixel, and the window over the desktop's work area: the whole
    // screen but for the panels and bars the desktop keeps for itself, which would hide the
    // window's edges. The program shows the window maximised, which keeps it there.
    shell::WindowLayout& layout = form.layout;
    layout.twipsPerPixelX = environment.screen.twipsPerPixelX;
    layout.twipsPerPixelY = environment.screen.twipsPerPixelY;
    form.applyTwipsPerPixel();
    const QRectF workArea = environment.screen.workArea();
    layout.heightTwips = float(workArea.height());
    layout.widthTwips = float(workArea.width());
    const platform::Twips twips = layout.twips();
    form.move(twips.toPixelsX(workArea.left()), twips.toPixelsY(workArea.top()));
    form.resize(twips.toPixelsX(layout.widthTwips), twips.toPixelsY(layout.heightTwips));

    // The status line, centred 1000 twips narrower than the window, hidden until an operation
    // shows it.
    const float statusWidth = layout.widthTwips - 1000;
    form.placeTwips(form.Text1, (layout.widthTwips - statusWidth) / 2, 60, statusWidth, 288);
    form.Text1->hide();

    // Each subsystem places its panels, then hides them.
    form.placePanels();
    form.hidePanels();

    // The window's own temporary folder, made if missing: the usual one, or the next free one
    // while another window runs. One that cannot be made shows later as failed writes of the
    // working file.
    document::Document& document = workbench.document();
    auto folder = std::make_unique<platform::WindowFolder>();
    imaging::SetErrorReportFolder(folder->path());
    document.setFolder(std::move(folder));

    // With no full-colour copy yet, the handler of "Conserver le Nombre de Couleurs d'Origine"
    // only moves the check marks: Gardervco ticked, huitbit not.
    operations::OpenedColoursOption(document, {form.menus.huitbit, form.menus.Gardervco});

    result.ok = true;
    return result;
}


} // namespace app
