#include "start_up.h"

#include "operations/colour_reduction.h"
#include "shell/configuration.h"
#include "shell/controls.h"
#include "shell/hide_panels.h"
#include "shell/main_window.h"

#include "imaging/dib.h"
#include "shell/picture_buffer.h"

#include "platform/temp_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <QSlider>

namespace app {

using shell::Form1;

StartUpEnvironment DefaultEnvironment() {
    StartUpEnvironment e;
    e.appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    e.configHome = shell::DefaultConfigHome();
    e.configDirs = shell::DefaultConfigDirs();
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

    s.appDir = environment.appDir.endsWith(QLatin1Char('/'))
                   ? environment.appDir
                   : environment.appDir + QLatin1Char('/');
    const shell::ConfigurationSource source =
        shell::LoadConfigurationFile({s.appDir, environment.configHome, environment.configDirs});
    result.pathsLookedAt = source.pathsLookedAt;
    if (!source.ok) return result;
    shell::ShowConfiguredCaptions(
        form, shell::ReadConfiguration(shell::DecodeConfigurationBytes(source.bytes), s));

    // The screen's twips per pixel, and the window over the desktop's work area: the whole
    // screen but for the panels and bars the desktop keeps for itself, which would hide the
    // window's edges. The program shows the window maximised, which keeps it there.
    s.twipsPerPixelX = environment.screen.twipsPerPixelX;
    s.twipsPerPixelY = environment.screen.twipsPerPixelY;
    form.applyTwipsPerPixel();
    const QRectF workArea = environment.screen.workArea();
    form.windowHeightTwips = float(workArea.height());
    form.windowWidthTwips = float(workArea.width());
    form.move(form.twips().toPixelsX(workArea.left()), form.twips().toPixelsY(workArea.top()));
    form.resize(form.twips().toPixelsX(form.windowWidthTwips),
                form.twips().toPixelsY(form.windowHeightTwips));

    // The status line, centred 1000 twips narrower than the window, hidden until an operation
    // shows it.
    const float statusWidth = form.windowWidthTwips - 1000;
    form.placeTwips(form.Text1, (form.windowWidthTwips - statusWidth) / 2, 60, statusWidth, 288);
    form.Text1->hide();
    form.Picture1->visible = false;

    // The three small panels centred 400 twips below the top; the two big ones at the left.
    for (shell::PanelFrame* frame : {form.Frame1, form.Frame2, form.Frame3})
        form.placeTwips(frame, (form.windowWidthTwips - 5055) / 2, 400, 5055, 975);
    form.placeTwips(form.Frame4, 20, 600, 4695, 5175);
    form.placeTwips(form.Frame6, 20, 600, 5775, 3735);
    form.Picture2->visible = false;

    shell::HidePanels(form);
    form.Slider1->setVisible(true);

    // The window's own temporary folder, made if missing: the usual one, or the next free one
    // while another window runs. One that cannot be made shows later as failed writes of the
    // working file.
    form.program.folder = std::make_unique<platform::WindowFolder>();
    imaging::SetErrorReportFolder(form.program.folder->path());
    form.program.workingFormat = 0;
    form.program.workingPath = form.program.tempFile(QStringLiteral("tmp.bmp"));
    form.Picture1->autoSize = true;

    // With no full-colour copy yet, the handler of "Conserver le Nombre de Couleurs d'Origine"
    // only moves the check marks: Gardervco ticked, huitbit not.
    operations::OpenedColoursOption(form);

    s.failureText = QStringLiteral("Exécution imposible");

    result.ok = true;
    return result;
}

} // namespace app
