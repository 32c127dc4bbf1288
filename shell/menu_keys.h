#pragma once

// The keyboard of the menu bar: Alt+letter opens a menu, and the items with a standard meaning
// have their standard key. A key chooses its item as the mouse does: the opening handlers of the
// menus on the way run first (HidePanels, ReloadCurrent...), then the item's own. Captions stay
// as they are: a key is shown beside its item's caption, and the '&' that marks a menu's letter
// is no part of its caption (Caption() and the accessibility layer leave it out).

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

class QAction;
class QMenu;

namespace shell {

class MainWindow;
struct MenuBar;

// An item's or a menu's caption as the user reads it: its text without the '&' that marks its
// letter ("&&" stands for one '&').
QString Caption(const QAction* action);

// The menus that lead to an item, from the menu bar down.
QList<QMenu*> MenuPath(const QAction* item);

// Runs the opening handlers (aboutToShow) of the menus on the way to the item, from the bar
// down, leaving out those open now: what opening them with the mouse runs. A command chosen
// without going through its menus (a key, a dropped file, the command line) then finds the
// program as it would after the mouse's way.
void RunMenuOpenings(const QAction* item);

struct MenuKey {
    QAction* item;
    QKeySequence key;
};

// The standard keys of the menu bar's items: Ctrl+O "Autres", Ctrl+S "Bmp", Ctrl+P "Imprimer",
// Ctrl+Q "Quitter", Ctrl+Z "Annuler la dernière opération", and on the system clipboard
// Ctrl+V "Insérer son contenu" and Ctrl+Shift+V "Afficher son contenu".
std::vector<MenuKey> StandardMenuKeys(const MenuBar& menus);

// Marks each menu of the bar with its Alt letter and gives each item of StandardMenuKeys its
// key, running the menus' openings before the item when the key is pressed. The keys stay the
// menus' while the status line holds the keyboard focus (it would take Ctrl+Z and Ctrl+V as
// undo and paste of its own text).
void WireMenuKeys(MainWindow& form);

} // namespace shell
