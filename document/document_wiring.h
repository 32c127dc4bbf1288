#pragma once

// The working image's part of a main window: its document, the opening commands with the
// converter watch (Timer3), wired to the window's items.

#include "document.h"
#include "open_image.h"

#include "platform/clipboard_image.h"

#include <QObject>

namespace shell {
class MainWindow;
struct Configuration;
} // namespace shell

namespace document {

class DocumentPart : public QObject {
public:
    DocumentPart(shell::MainWindow& form, const shell::Configuration& configuration);

    Document document;
    platform::ClipboardWatch converterWatch{QStringLiteral("Timer3"), this};
    Opening opening;
};

// Builds the part on the window (a child of it) and wires it: the openings of the menus that
// re-read the working file ("Sauvegarder", and with HidePanels "Editer", "Afficher", "Image",
// "Couleurs"), "Ouvrir" with its items and the converter watch, a file dropped on the window
// (opened as "Autres" opens a file), the click on the status line (the display refresher),
// HidePanels (the refresher and the converter watch stop), undo, and the deletion of the source
// file.
DocumentPart& WireDocument(shell::MainWindow& form, const shell::Configuration& configuration);

// A file opened from outside the dialog (the command line, a drop) as "Autres" opens the one
// chosen: the openings of the menus on the way to "Autres" run first, as a user's way there runs
// them.
bool OpenFromOutside(shell::MainWindow& form, Opening& opening, const QString& path);

} // namespace document
