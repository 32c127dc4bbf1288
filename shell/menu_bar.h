#pragma once

#include <QString>

#include <array>

class QAction;
class QMenu;
class QMenuBar;

namespace shell {

// The nine menus and every item, each under its name (objectName of the QMenu or QAction; a
// submenu's own action carries the same name). Opening a menu is its QMenu::aboutToShow; choosing
// an item is its QAction::triggered. T[1..40] and E[1..10] always exist, captionless until the
// configuration gives them a caption (cell 0 stays null).
struct MenuBar {
    QMenu* Fichier = nullptr;
    QMenu* Ouvrir = nullptr;
    QAction* qtim = nullptr;
    QAction* Aut = nullptr;
    QMenu* Sauvegarde = nullptr;
    QAction* Bitmap = nullptr;
    QMenu* Tiff = nullptr;
    QAction* Defaut = nullptr;
    QAction* Noncompres = nullptr;
    QAction* Paquets = nullptr;
    QAction* Hufman = nullptr;
    QAction* Gtroi = nullptr;
    QAction* Gkat = nullptr;
    std::array<QAction*, 11> E{};
    QAction* Inimpr = nullptr;
    QAction* Impression = nullptr;
    QAction* Sortie = nullptr;

    QMenu* Edition = nullptr;
    QAction* defaire = nullptr;
    QMenu* ppwin = nullptr;
    QAction* prepawin = nullptr;
    QAction* insppwin = nullptr;
    QAction* vidprepwin = nullptr;
    QMenu* pps = nullptr;
    QAction* Visclp = nullptr;
    QAction* copier = nullptr;
    QAction* ImagCpb = nullptr;
    QAction* Clipcpb = nullptr;
    QAction* Fusclip = nullptr;
    QAction* Viderclp = nullptr;
    QMenu* supres = nullptr;
    QMenu* confirm = nullptr;
    QAction* oui = nullptr;
    QAction* non = nullptr;

    QMenu* afficher = nullptr;
    QAction* Zoom = nullptr;

    QMenu* image = nullptr;
    QAction* Adoucir = nullptr;
    QAction* Demiton = nullptr;
    QAction* rechan = nullptr;
    QMenu* Def = nullptr;
    QAction* Deform = nullptr;
    QAction* Bordage = nullptr;
    QAction* fusion = nullptr;
    QMenu* Rotation = nullptr;
    QMenu* Droite = nullptr;
    QAction* Cadix = nullptr;
    QAction* C420 = nullptr;
    QAction* De70 = nullptr;
    QMenu* Gauche = nullptr;
    QAction* G90 = nullptr;
    QAction* G180 = nullptr;
    QAction* G270 = nullptr;
    QMenu* Miroir = nullptr;
    QAction* Horizon = nullptr;
    QAction* Vertical = nullptr;

    QMenu* travail = nullptr;
    QAction* Brillance = nullptr;
    QAction* Echgris = nullptr;
    QAction* negatif = nullptr;
    QAction* Vraicoul = nullptr;
    QAction* colori = nullptr;
    QMenu* Redcoul = nullptr;
    QAction* Deux = nullptr;
    QAction* Seize = nullptr;
    QAction* Deucen = nullptr;
    QAction* Autres = nullptr;

    QMenu* palet = nullptr;
    QAction* idnu = nullptr;
    QAction* nuanc = nullptr;
    QAction* pal = nullptr;

    QMenu* Divers = nullptr;
    std::array<QAction*, 41> T{};

    QMenu* options = nullptr;
    QAction* huitbit = nullptr;
    QAction* Gardervco = nullptr;

    QMenu* help = nullptr;
    QAction* readme = nullptr;
    QAction* about = nullptr;

    // Builds the whole tree into a menu bar.
    void build(QMenuBar* bar);
};

} // namespace shell
