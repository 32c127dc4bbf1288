#pragma once

namespace shell {
class Form1;
}

namespace app {

// Hangs every handler on the window: the menu openings, the frame clicks, the status-line click
// and Timer1, "Quitter", undo, and shut-down when the window closes. Each subsystem's items are
// wired in a file of their own.
void WireWindow(shell::Form1& form);

void WireMenuOpenings(shell::Form1& form);  // menu_openings.cpp
void WireShellControls(shell::Form1& form); // shell_controls.cpp
void WireDocumentItems(shell::Form1& form); // document_items.cpp
void WireOpenItems(shell::Form1& form);      // open_items.cpp
void WireOperationItems(shell::Form1& form); // operation_items.cpp

} // namespace app
