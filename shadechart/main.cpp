// Quelbrin: the shade-chart generator. Takes no file; --help and --version answer in French.
// Ends when its last window closes.
#include "quelbrin_values.h"
#include "shade_chart_window.h"

#include "imaging/dib.h"
#include "platform/app_identity.h"
#include "platform/command_line.h"
#include "platform/french_translations.h"

#include <QApplication>
#include <QScreen>

namespace {

platform::CommandLineSyntax quelbrinSyntax() {
    platform::CommandLineSyntax syntax;
    syntax.description = QStringLiteral(
        "Quelbrin, générateur de nuanciers : 36 nuances entre deux couleurs, enregistrées en "
        "palette JASC-PAL (palette.pal) et en bitmap (nuances.bmp) dans le dossier temporaire, "
        "et copiées dans le presse-papiers.");
    return syntax;
}

} // namespace

int main(int argc, char** argv) {
    const QString name = QStringLiteral("quelbrin");
    if (const auto status = platform::AnswerTextOnly(argc, argv, name, quelbrinSyntax()))
        return *status;
    QApplication app(argc, argv);
    platform::SetApplicationIdentity(QStringLiteral("org.lumbrado.quelbrin"));
    QApplication::setApplicationName(name);
    QApplication::setQuitOnLastWindowClosed(true);
    // Before anything shows or reads the command line: Qt's own texts in French.
    platform::InstallFrenchTranslations(app);
    const platform::CommandLineRequest request =
        platform::ReadCommandLine(QApplication::arguments(), quelbrinSyntax());
    if (request.exit) return request.exitCode;

    shadechart::QuelbrinValues values;
    values.twips = platform::Twips::fromScreen(QGuiApplication::primaryScreen());
    shadechart::ShadeChartWindow form(values);
    form.show();
    const int status = app.exec();
    // The chart bitmap is written like every picture of the image library: complete at once,
    // on the disk once this returns.
    imaging::FlushPendingWrites();
    return status;
}
