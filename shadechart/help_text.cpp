/*
 * Holds the help text as a fixed table of UTF-8 lines. It hands the text out as a list, which the
 * help windows join with line feeds, or as one string with CR LF after every line.
 */
#include "help_text.h"

#include <QStringList>

namespace shadechart {

// Builds a new list from the static table on each call. The figures and file names in the text (36
// swatches, a 50-point strip, 256 entries, nuances.bmp, palette.pal) repeat constants of
// shade_chart.cpp, chart_bitmap.cpp and palette_file.cpp, so changing those means changing the
// text too. The text also matches the window's behaviour: slider tops read zero because the
// sliders are inverted, and moving a slider repaints only the two end swatches.
QStringList HelpLines() {
    // Broken by hand at about 80 characters; the lines of blanks and tabs are spacers.
    static const char* const lines[] = {
        "\tCe programme construit un nuancier à partir de deux couleurs extrêmes. Ces deux",
        "couleurs se règlent au moyen des curseurs placés de part et d'autre de la grille",
        "dans laquelle s'affiche la palette finale: les trois curseurs de gauche règlent",
        "la couleur de départ, les trois curseurs de droite la couleur d'arrivée. Chaque",
        "couleur dispose ainsi de trois curseurs, un pour chacune des trois couleurs de",
        "base: le rouge, le vert et le bleu. La valeur de chaque curseur, de 0 à 255,",
        "s'inscrit au-dessus de lui, écrite dans la couleur de base qu'il règle.",
        "\t \t ",
        "La procédure à suivre pour utiliser ce programme est la suivante:",
        "1°)-Initialiser les couleurs extrêmes au moyen des deux jeux de curseurs.",
        "    Le jeu de gauche donne la première couleur de la palette, le jeu de droite",
        "    la dernière. Le haut de chaque curseur vaut zéro et le bas vaut 255. Au",
        "    démarrage, les curseurs de gauche sont à zéro (la couleur de gauche est le",
        "    noir) et ceux de droite à 255 (la couleur de droite est le blanc): sans",
        "    autre réglage, on obtient donc un nuancier de gris. Pendant le réglage, la",
        "    case en haut à gauche et la case en bas à droite de la grille montrent tout",
        "    de suite les deux couleurs choisies; les autres cases ne changent pas.",
        "\t \t ",
        "2°)-Une fois les valeurs extrêmes initialisées, cliquer le bouton",
        "    \"Créer Palette\". La palette avec toutes les nuances intermédiaires s'affiche",
        "    alors à l'écran: les 36 cases se lisent ligne par ligne, de gauche à droite,",
        "    de la couleur de gauche jusqu'à la couleur de droite. On peut ensuite",
        "    changer les curseurs et cliquer de nouveau le bouton autant de fois que l'on",
        "    veut: chaque clic refait la palette et ses deux fichiers.",
        "\t \t ",
        "\tLe nuancier obtenu est placé dans le presse-papiers sous la forme d'une bande",
        "de 50 points de large où chacune des 256 nuances occupe une ligne. Tout logiciel",
        "de retouche peut donc le coller comme une nouvelle image, puis y prélever une",
        "nuance avec sa pipette. Le nuancier est aussi enregistré sous le nom",
        "\"nuances.bmp\" dans le dossier temporaire du programme (~/.cache/lumbrado/temp,",
        "ou le dossier que désigne la variable LUMBRADO_TEMP); il est remplacé à chaque",
        "clic, on peut donc l'enregistrer ailleurs pour le conserver. En même temps est",
        "créée une palette de 256 couleurs au format JASC, sous le nom \"palette.pal\" dans",
        "le même dossier: la première couleur est celle de gauche, la dernière celle de",
        "droite, et les autres passent de l'une à l'autre par petits pas réguliers. Elle",
        "est directement utilisable par l'éditeur d'images Paint Shop Pro et par les",
        "logiciels qui lisent ce format, GIMP par exemple. On peut aussi la sauvegarder",
        "sous un autre nom, en vue d'une utilisation ultérieure.",
        "\t \t ",
        "\tSi vous rencontrez un problème avec ce programme, ou si vous avez une idée pour",
        "l'améliorer, merci de le signaler au projet Lumbrado en décrivant ce que vous",
        "avez fait, ce que vous attendiez et ce qui s'est produit, de préférence avec les",
        "valeurs des six curseurs. Adresses:",
        "    Projet Lumbrado, courriel: lumbrado@example.org",
        "    Site du projet: https://lumbrado.example.org",
    };
    // Lines are decoded from UTF-8 so the accented letters survive. The spacer lines of tabs and
    // blanks are kept unchanged, so they show as blank-looking lines.
    QStringList result;
    for (const char* line : lines)
        result.append(QString::fromUtf8(line));
    return result;
}

QString HelpText() {
    // Every line, including the last, ends in CR LF: the 45 lines give 44 separators plus the
    // final ending, so 45 CR LF pairs in all.
    return HelpLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace shadechart
