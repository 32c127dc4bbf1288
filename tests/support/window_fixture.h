#pragma once

// A fresh lumbrado main window with every subsystem's part (app::Workbench), started as the
// program starts it but with a chosen screen and a configuration file written by the test. Shared
// by the suites of the flows a user drives, in every folder.

#include "document_window.h"

#include "app/app_wiring.h"
#include "compose/compose_wiring.h"
#include "operations/operations_wiring.h"
#include "shell/controls.h"

#include <QRadioButton>

namespace fixture {

inline compose::ComposePart& compose(const shell::MainWindow& form) {
    return partOf<compose::ComposePart>(form, "ComposePart");
}
inline operations::OperationsPart& operations(const shell::MainWindow& form) {
    return partOf<operations::OperationsPart>(form, "OperationsPart");
}
// The operator buttons: Option1 to Option6 of the colour panel, Option7 to Option12 of the merge
// panel.
inline QRadioButton* option(const shell::MainWindow& form, int number) {
    return number <= 6 ? compose(form).colourPanel.Option[size_t(number)]
                       : compose(form).mergePanel.Option[size_t(number)];
}

// The five panels the window's subsystems place on it: brightness, colour count, zoom, colour,
// merge.
inline QList<QWidget*> panelFrames(const shell::MainWindow& form) {
    return {operations(form).panels.Frame1, operations(form).panels.Frame2,
            operations(form).panels.Frame3, compose(form).colourPanel.Frame4,
            compose(form).mergePanel.Frame6};
}

struct Window : WindowBase {
    std::unique_ptr<app::Workbench> bench;
    app::StartUpResult started;

    explicit Window(const platform::ScreenMetrics& metrics = screen(1024, 768),
                    const QByteArray& configuration = dessinNotesConfiguration()) {
        writeConfiguration(configuration);
        bench = std::make_unique<app::Workbench>();
        form = &bench->window;
        app::StartUpEnvironment environment;
        environment.appDir = appDir.path() + QLatin1Char('/');
        environment.configHome = configHome.path();
        environment.screen = metrics;
        started = app::StartUp(*bench, environment);
    }

    compose::ComposePart& compose() { return bench->compose; }
    operations::OperationsPart& operations() { return bench->operations; }
    const shell::Configuration& configuration() const { return bench->configuration; }
};

} // namespace fixture
