#include "start_up.h"

#include "operations/colour_reduction.h"
#include "shell/configuration.h"
#include "shell/controls.h"
#include "shell/hide_panels.h"
#include "shell/main_window.h"

#include "platform/picture_buffer.h"
#include "platform/temp_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <QSlider>

namespace app {

using shell::Form1;

namespace {

// Start-up runs the handler of "Conserver le Nombre de Couleurs d'Origine". With no
// full-colour copy yet it only moves the check mark: Gardervco ticked, huitbit not.
void RunOpenedColoursOption(Form1& form) {
    operations::OpenedColoursOption(form);
}

} // namespace

StartUpEnvironment DefaultEnvironment() {
    StartUpEnvironment e;
    e.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    e.configHome = shell::DefaultConfigHome();
    e.screen = platform::primaryScreenMetrics();
    return e;
}

QString ConfigurationMissingMessage(const QStringList& pathsLookedAt) {
    return QStringLiteral("Le fichier de configuration Vistoral.ini est introuvable ou illisible."
                          "\n\nEmplacements examinés :\n") +
           pathsLookedAt.join(QLatin1Char('\n'));
}

StartUpResult StartUp(Form1& form, const StartUpEnvironment& environment) {
    shell::MainWindowState& s = form.state;
    StartUpResult result;

    // 1.
    s.appDir = environment.appDir.endsWith(QLatin1Char('/'))
                   ? environment.appDir
                   : environment.appDir + QLatin1Char('/');
    // 2.
    const shell::ConfigurationSource source =
        shell::LoadConfigurationFile(s.appDir, environment.configHome);
    result.pathsLookedAt = source.pathsLookedAt;
    if (!source.ok) return result;
    shell::ApplyConfiguration(
        form, shell::ReadConfiguration(shell::DecodeConfigurationBytes(source.bytes)));

    // 3.
    s.twipsPerPixelX = environment.screen.twipsPerPixelX;
    s.twipsPerPixelY = environment.screen.twipsPerPixelY;
    form.applyTwipsPerPixel();

    // 4. The window covers the screen.
    form.windowHeightTwips = environment.screen.heightTwips;
    form.windowWidthTwips = environment.screen.widthTwips;
    form.move(0, 0);
    form.resize(platform::twipsToPixels(form.windowWidthTwips, s.twipsPerPixelX),
                platform::twipsToPixels(form.windowHeightTwips, s.twipsPerPixelY));

    // 5. The status line, centred 1000 twips narrower than the window.
    const float statusWidth = form.windowWidthTwips - 1000;
    form.placeTwips(form.Text1, (form.windowWidthTwips - statusWidth) / 2, 60, statusWidth, 288);
    form.Text1->hide();

    // 6.
    form.Picture1->visible = false;

    // 7. The three small panels, centred 400 below the top.
    for (shell::PanelFrame* frame : {form.Frame1, form.Frame2, form.Frame3})
        form.placeTwips(frame, (form.windowWidthTwips - 5055) / 2, 400, 5055, 975);

    // 8.
    form.placeTwips(form.Frame4, 20, 600, 4695, 5175);
    form.placeTwips(form.Frame6, 20, 600, 5775, 3735);

    // 9.
    form.Picture2->visible = false;

    // 10, 11.
    shell::HidePanels(form);
    form.Slider1->setVisible(true);

    // 12.
    form.program.workingFormat = 0;
    form.program.workingPath = platform::tempFile(QStringLiteral("tmp.bmp"));

    // 13.
    form.Picture1->autoSize = true;

    // 14.
    RunOpenedColoursOption(form);

    // 15.
    s.failureText = QStringLiteral("Exécution imposible");

    // 16. A failure shows later as failed writes of the working file.
    platform::ensureTempFolder();

    result.ok = true;
    return result;
}

} // namespace app
