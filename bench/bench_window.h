#pragma once

// A main window started as the program starts it (wired, configuration read, 1920 x 1080 screen
// at 15 twips per pixel), in a temporary folder of its own, for the window-level benchmarks.

#include "shell/main_window.h"
#include "shell/program_values.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

namespace bench {

struct BenchWindow {
    QTemporaryDir folder;
    shell::ProgramValues program;
    std::unique_ptr<shell::Form1> form;

    // configuration: the Vistoral.ini the window reads at start-up.
    explicit BenchWindow(const QByteArray& configuration);
};

} // namespace bench
