/*
 * Builds the menu bar's whole tree of menus and items, naming each entry with the objectName it is
 * kept under in MenuBar. Three helpers do the naming: a top-level menu, a submenu and a plain
 * item. build() calls them top-down in display order and stores each pointer in its MenuBar field,
 * so every field stays null until build() has run. The E and T items are added without captions
 * and take their text from elsewhere. The Options items are set checkable here.
 */
#include "menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace shell {

namespace {

// Adds a top-level menu to the bar and gives both the QMenu and the QAction that opens it the same
// name. A lookup by objectName can then land on either the menu or its entry in the bar, and both
// answer to the name.
QMenu* addMenu(QMenuBar* bar, const QString& caption, const char* name) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Same naming as addMenu, but the menu is nested under a parent menu; the action that shows it
// inside the parent carries the name too.
QMenu* addSubmenu(QMenu* parent, const QString& caption, const char* name) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// A plain item has only its QAction, so only the action is named.
QAction* addItem(QMenu* parent, const QString& caption, const char* name) {
    QAction* action = parent->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// Entries appear in each menu in the order they are added here, so moving a call moves the item on
// screen. Each call to build adds a fresh set of menus to the bar and overwrites every field.
void MenuBar::build(QMenuBar* bar) {
    Fichier = addMenu(bar, QStringLiteral("Fichiers"), "Fichier");
    Ouvrir = addSubmenu(Fichier, QStringLiteral("Ouvrir"), "Ouvrir");
    qtim = addItem(Ouvrir, QStringLiteral("Image Quick Time (pic)"), "qtim");
    Aut = addItem(Ouvrir, QStringLiteral("Autres"), "Aut");
    Sauvegarde = addSubmenu(Fichier, QStringLiteral("Sauvegarder"), "Sauvegarde");
    Bitmap = addItem(Sauvegarde, QStringLiteral("Bmp"), "Bitmap");
    Tiff = addSubmenu(Sauvegarde, QStringLiteral("Tif"), "Tiff");
    Defaut = addItem(Tiff, QStringLiteral("Par Défaut"), "Defaut");
    Noncompres = addItem(Tiff, QStringLiteral("Sans Compression"), "Noncompres");
    Paquets = addItem(Tiff, QStringLiteral("Packbits"), "Paquets");
    Hufman = addItem(Tiff, QStringLiteral("Hufmann (monochrome)"), "Hufman");
    Gtroi = addItem(Tiff, QStringLiteral("G3 (monochrome)"), "Gtroi");
    Gkat = addItem(Tiff, QStringLiteral("G4 (monochrome)"), "Gkat");
    // The ten E items are appended to Sauvegarde after the Tif submenu, so they follow Bmp and Tif
    // in that order. The loop starts at 1, which leaves cell 0 null and makes E[k] carry the name
    // "E" followed by k, for example E[3] named "E3".
    for (int k = 1; k <= 10; ++k) {
        E[k] = Sauvegarde->addAction(QString());
        E[k]->setObjectName(QStringLiteral("E%1").arg(k));
    }
    // Added after the Sauvegarde submenu, these three items follow it in Fichier, with Quitter
    // last.
    Inimpr = addItem(Fichier, QStringLiteral("Configurer l'Imprimante"), "Inimpr");
    Impression = addItem(Fichier, QStringLiteral("Imprimer"), "Impression");
    Sortie = addItem(Fichier, QStringLiteral("Quitter"), "Sortie");

    Edition = addMenu(bar, QStringLiteral("Editer"), "Edition");
    defaire = addItem(Edition, QStringLiteral("Annuler la dernière opération"), "defaire");
    ppwin =
        addSubmenu(Edition, QStringLiteral("Travailler avec le presse-papier Windows"), "ppwin");
    prepawin = addItem(ppwin, QStringLiteral("Afficher son contenu"), "prepawin");
    insppwin = addItem(ppwin, QStringLiteral("Insérer son contenu"), "insppwin");
    vidprepwin = addItem(ppwin, QStringLiteral("Vider le presse-papier"), "vidprepwin");
    pps = addSubmenu(Edition, QStringLiteral("Travailler avec le presse-papier spécial"), "pps");
    Visclp = addItem(pps, QStringLiteral("Afficher son contenu"), "Visclp");
    copier = addItem(pps, QStringLiteral("Copier l'image"), "copier");
    ImagCpb = addItem(pps, QStringLiteral("Couper l'image "), "ImagCpb");
    Clipcpb = addItem(pps, QStringLiteral("Couper la sélection"), "Clipcpb");
    Fusclip = addItem(pps, QStringLiteral("Insérer son contenu "), "Fusclip");
    Viderclp = addItem(pps, QStringLiteral("Vider le presse-papier"), "Viderclp");
    supres = addSubmenu(Edition, QStringLiteral("Supprimer le fichier"), "supres");
    // The file is only reached through two submenus: Supprimer le fichier, then Confirmer, and
    // only then Oui or Non.
    confirm = addSubmenu(supres, QStringLiteral("Confirmer la suppression du fichier"), "confirm");
    oui = addItem(confirm, QStringLiteral("Oui"), "oui");
    non = addItem(confirm, QStringLiteral("Non"), "non");

    afficher = addMenu(bar, QStringLiteral("Afficher"), "afficher");
    Zoom = addItem(afficher, QStringLiteral("Zoom"), "Zoom");

    image = addMenu(bar, QStringLiteral("Image"), "image");
    Adoucir = addItem(image, QStringLiteral("Adoucir"), "Adoucir");
    Demiton = addItem(image, QStringLiteral("Demi-Ton"), "Demiton");
    rechan = addItem(image, QStringLiteral("Rééchantillonner"), "rechan");
    Def = addSubmenu(image, QStringLiteral("Déformer une image"), "Def");
    Deform = addItem(Def, QStringLiteral("Dimension d'origine"), "Deform");
    Bordage = addItem(Def, QStringLiteral("Image redimensionnée"), "Bordage");
    fusion = addItem(image, QStringLiteral("Fusionner deux images"), "fusion");
    Rotation = addSubmenu(image, QStringLiteral("Tourner"), "Rotation");
    // Turning right and turning left each get their own submenu with the same three angles; only
    // the object names tell the two sets apart.
    Droite = addSubmenu(Rotation, QStringLiteral("A Droite"), "Droite");
    Cadix = addItem(Droite, QStringLiteral("90°"), "Cadix");
    C420 = addItem(Droite, QStringLiteral("180°"), "C420");
    De70 = addItem(Droite, QStringLiteral("270°"), "De70");
    Gauche = addSubmenu(Rotation, QStringLiteral("A Gauche"), "Gauche");
    G90 = addItem(Gauche, QStringLiteral("90°"), "G90");
    G180 = addItem(Gauche, QStringLiteral("180°"), "G180");
    G270 = addItem(Gauche, QStringLiteral("270°"), "G270");
    Miroir = addSubmenu(image, QStringLiteral("Miroir"), "Miroir");
    Horizon = addItem(Miroir, QStringLiteral("Horizontal"), "Horizon");
    Vertical = addItem(Miroir, QStringLiteral("Vertical"), "Vertical");

    travail = addMenu(bar, QStringLiteral("Couleurs"), "travail");
    Brillance = addItem(travail, QStringLiteral("Régler la Luminosité"), "Brillance");
    Echgris = addItem(travail, QStringLiteral("Niveaux de Gris"), "Echgris");
    negatif = addItem(travail, QStringLiteral("Négatif"), "negatif");
    Vraicoul = addItem(travail, QStringLiteral("Seize Millions de Couleurs"), "Vraicoul");
    colori = addItem(travail, QStringLiteral("Effets de colorisation"), "colori");
    Redcoul = addSubmenu(travail, QStringLiteral("Réduire le Nombre de Couleurs"), "Redcoul");
    Deux = addItem(Redcoul, QStringLiteral("2"), "Deux");
    Seize = addItem(Redcoul, QStringLiteral("16"), "Seize");
    Deucen = addItem(Redcoul, QStringLiteral("256"), "Deucen");
    Autres = addItem(Redcoul, QStringLiteral("Autres"), "Autres");

    palet = addMenu(bar, QStringLiteral("Palettes"), "palet");
    idnu = addItem(palet, QStringLiteral("Identifier la nuance"), "idnu");
    nuanc = addItem(palet, QStringLiteral("Créer Quelbrin"), "nuanc");
    pal = addItem(palet, QStringLiteral("Charger Palette"), "pal");

    Divers = addMenu(bar, QStringLiteral("Divers Logiciels"), "Divers");
    // Forty captionless items fill Divers, indexed 1 to 40 with cell 0 left null, named "T1" to
    // "T40" so that T[k] is "T" followed by k.
    for (int k = 1; k <= 40; ++k) {
        T[k] = Divers->addAction(QString());
        T[k]->setObjectName(QStringLiteral("T%1").arg(k));
    }

    options = addMenu(bar, QStringLiteral("Options"), "options");
    huitbit = addItem(options, QStringLiteral("Afficher en Couleurs 8 bits"), "huitbit");
    Gardervco =
        addItem(options, QStringLiteral("Conserver le Nombre de Couleurs d'Origine"), "Gardervco");
    // Both are built with a check mark; start-up runs the handler that leaves only one.
    huitbit->setCheckable(true);
    // The check state is set only after the action is made checkable, since QAction::setChecked
    // has no effect on a non-checkable action.
    huitbit->setChecked(true);
    Gardervco->setCheckable(true);
    Gardervco->setChecked(true);

    // Aide is added last, so it is the rightmost of the nine menus.
    help = addMenu(bar, QStringLiteral("Aide"), "help");
    readme = addItem(help, QStringLiteral("Lisez-Moi"), "readme");
    about = addItem(help, QStringLiteral("Au Sujet de..."), "about");
}

} // namespace shell
