#include "launcher_wiring.h"

#include "about_window.h"
#include "fixed_programs.h"
#include "program_items.h"

#include "shell/main_window.h"

#include <QAction>
#include <QMenu>

namespace launcher {

void WireLauncher(shell::Form1& form) {
    shell::Form1* f = &form;
    const shell::MenuBar& m = form.menus;

    QObject::connect(m.Divers, &QMenu::aboutToShow, f, [f] { OpenOutsideProgramsMenu(*f); });
    // Each item first says which one it is: the launch reads the index it has just set.
    for (int n = 1; n <= 40; ++n)
        QObject::connect(m.T[std::size_t(n)], &QAction::triggered, f, [f, n] {
            f->state.programIndex = qint16(n);
            LaunchProgram(*f);
        });
    for (int n = 1; n <= 10; ++n)
        QObject::connect(m.E[std::size_t(n)], &QAction::triggered, f, [f, n] {
            f->state.converterIndex = qint16(n);
            LaunchSaveConverter(*f);
        });

    for (const FixedProgram& fixed : fixedPrograms)
        QObject::connect(m.*fixed.item, &QAction::triggered, f,
                         [f, &fixed] { StartFixedProgram(*f, fixed); });
    QObject::connect(m.about, &QAction::triggered, f, [f] { ShowAboutWindow(*f); });
}

} // namespace launcher
