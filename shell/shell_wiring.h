#pragma once

namespace shell {

class MainWindow;

// Wires the shell's own items: the opening of "Options" (HidePanels), "Quitter", and the menu
// bar's keys (the Alt letters of the menus, the standard keys of the items).
void WireShell(MainWindow& form);

} // namespace shell
