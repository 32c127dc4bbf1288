#pragma once

namespace shell {

class Form1;

// Wires the shell's own controls: the status-line click and Timer1, the clicks on the panels'
// frames, the opening of "Options" (HidePanels) and "Quitter", and the menu bar's keys (the Alt
// letters of the menus, the standard keys of the items).
void WireShell(Form1& form);

} // namespace shell
