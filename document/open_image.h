#pragma once

// Opening a picture: "Autres" routes the chosen file by its extension to the image library, to
// the picture loader (icons, cursors, metafiles) or to an outside converter; "Image Quick Time
// (pic)" always goes through its converter. A converter puts its result on the system
// clipboard, where the converter watch (Timer3) takes it: only a picture put there after the
// converter started, so that one the user copied before is neither taken nor thrown away.

#include <QString>

class QImage;

namespace shell {
class Form1;
struct MainWindowState;
} // namespace shell

namespace document {

// Names shorter than this are no choice (a cancelled dialog gives "").
inline constexpr int shortestName = 7;

// The text after the last "." of the name, in lower case; false when the name has no ".". The
// whole name is searched, so a dot in a folder name counts when the file name has none.
bool ExtensionOf(const QString& name, QString& extension);

// The first cell 1..11 of extensionLists holding "-" + extension + "-", or 0 when none does.
int RouteCell(const shell::MainWindowState& state, const QString& extension);

// The load step shared by the direct route and the converter watch: reads loadPath into
// currentDib, reduces it to 256 colours when the 8-bit option is ticked, writes the working
// file and refreshes the display; "Erreur lecture Dib", "Erreur réduction 8 bits" or "Erreur
// écriture Bmp" on failure. True when the picture was loaded, written and shown.
bool LoadCurrentImage(shell::Form1& form);

// What a picture taken from elsewhere than a file is shown with.
struct TakenPictureLabels {
    QString openedPath;       // heads the status line
    QString loadPath;         // where it is said to come from
    QString colourDepthLabel; // ends the status line, also after the 8-bit option reduced it
};

// The same load step for a picture taken from elsewhere than a file (a clipboard): the picture
// is written to the working file first, and only then becomes currentDib with nothing left to
// undo, the 8-bit option applied as above and the labels given; the display is refreshed. A
// picture that cannot be taken or written: failureText, and nothing else changes (the working
// file keeps the older picture). A failure of the 8-bit step: its message stays on the status
// line while the view shows what the working file holds. True when shown.
bool LoadTakenPicture(shell::Form1& form, const QImage& picture, const TakenPictureLabels& labels);

// The system clipboard's picture as the readers give a picture: its transparent parts laid on
// white, half transparency blended (a logo on transparency stays a logo). Null when the clipboard
// offers no picture that can be decoded. Every route that takes a picture from the clipboard
// (showing, inserting, an outside program's or a converter's result) takes it through here.
QImage ClipboardPictureOnWhite();

// The Click of "Autres" (Aut).
void OpenOther(shell::Form1& form);

// Heads the status line when a file to open is not there.
inline const QString missingFileText = QStringLiteral("Fichier introuvable: ");

// Opens a file as if the user had opened "Fichiers" and "Ouvrir" (their opening handlers run)
// and chosen it in the dialog of "Autres": ResetDocument, the routing by extension (the image
// library, the picture route or a converter), and the dialog offers the name next time. Used for
// a file given on the command line or dropped on the window. The dialog takes only an existing
// file, so a path naming none opens nothing and leaves the window empty, with missingFileText
// and the path on the status line in dark red; false then.
bool OpenAsChosen(shell::Form1& form, const QString& path);

// The Click of "Image Quick Time (pic)" (qtim).
void OpenQuickTimePicture(shell::Form1& form);

// A tick of Timer3: a picture put on the system clipboard since the converter started becomes
// provis.bmp and is loaded.
void ConverterWatchTick(shell::Form1& form);

} // namespace document
