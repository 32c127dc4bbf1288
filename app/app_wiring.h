#pragma once

// One main window of lumbrado with everything that works on it: the configuration it was started
// with, the window and its shared controls, and each subsystem's part (the document and the
// opening, compose, operations) built on it and wired, in the order of the layers. The window's
// closing runs shut-down. What main() starts, and what the suites of the flows a user drives
// start.

#include "start_up.h"

#include "shell/configuration.h"
#include "shell/main_window.h"

namespace compose {
class ComposePart;
}

namespace document {
class Document;
class DocumentPart;
} // namespace document

namespace operations {
class OperationsPart;
}

namespace app {

class Workbench {
public:
    Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // Read at start-up; the parts hold on to it, so it lives as long as the window.
    shell::Configuration configuration;
    shell::MainWindow window;
    document::DocumentPart& documentPart;
    compose::ComposePart& compose;
    operations::OperationsPart& operations;

    document::Document& document();
    // A file given on the command line or dropped: opened as "Autres" opens the one chosen.
    bool openFromOutside(const QString& path);
};

// Start-up of the main window, before it is shown, in this order: appDir, the configuration
// (a missing or unreadable file ends start-up with ok = false), twips per pixel, the window over
// the screen's work area, the status line, the panels' places, HidePanels, the window's own
// temporary folder with its working file, the colour options.
StartUpResult StartUp(Workbench& workbench, const StartUpEnvironment& environment);

} // namespace app
