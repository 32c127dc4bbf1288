/*
 * Connects the main window's menu actions to the launcher's start functions. Every connection has
 * the form as receiver, so all of them are cut when the form is destroyed.
 */
#include "launcher_wiring.h"

#include "about_window.h"
#include "fixed_programs.h"
#include "program_items.h"

#include "compose/outside_exchange.h"
#include "document/document.h"
#include "shell/configuration.h"
#include "shell/main_window.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace launcher {

void WireLauncher(shell::MainWindow& form, document::Document& document,
                  const shell::Configuration& configuration, compose::OutsideExchange& exchange) {
    const shell::MenuBar& m = form.menus;
    shell::MainWindow* f = &form;
    // Every T and E handler captures this one shared ProgramItems. It holds references, so
    // document and configuration must outlive the form.
    const auto items = std::make_shared<ProgramItems>(ProgramItems{document, configuration});
    QObject::connect(m.Divers, &QMenu::aboutToShow, f, [&exchange] { exchange.begin(); });
    for (int n = 1; n <= 40; ++n)
        QObject::connect(m.T[std::size_t(n)], &QAction::triggered, f,
                         [items, n] { LaunchProgram(*items, n); });
    for (int n = 1; n <= 10; ++n)
        QObject::connect(m.E[std::size_t(n)], &QAction::triggered, f,
                         [items, n] { LaunchSaveConverter(*items, n); });

    const shell::Configuration* c = &configuration;
    for (const FixedProgram& fixed : fixedPrograms)
        QObject::connect(m.*fixed.item, &QAction::triggered, f,
                         [c, &fixed] { StartFixedProgram(fixed, c->appDir); });
    QObject::connect(m.about, &QAction::triggered, f, [f] { ShowAboutWindow(*f, f->twips()); });
}

} // namespace launcher
