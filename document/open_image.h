#pragma once

// Opening a picture: "Autres" routes the chosen file by its extension to the image library, to
// the picture loader (icons, cursors, metafiles) or to an outside converter; "Image Quick Time
// (pic)" always goes through its converter. A converter puts its result on the system
// clipboard, where the converter watch (Timer3) takes it: only a picture put there after the
// converter started, so that one the user copied before is neither taken nor thrown away.

#include <QString>

class QImage;

namespace platform {
class ClipboardWatch;
}

namespace shell {
class OpenDialog;
struct Configuration;
} // namespace shell

namespace document {

class Document;

// What the opening commands reach.
struct Opening {
    Document& document;
    const shell::Configuration& configuration; // the routing of extensions, the converters
    shell::OpenDialog& dialog;
    platform::ClipboardWatch& converterWatch; // Timer3
};

// Names shorter than this are no choice (a cancelled dialog gives "").
inline constexpr int shortestName = 7;

// The text after the last "." of the name, in lower case; false when the name has no ".". The
// whole name is searched, so a dot in a folder name counts when the file name has none.
bool ExtensionOf(const QString& name, QString& extension);

// The first cell 1..11 of extensionLists holding "-" + extension + "-", or 0 when none does.
int RouteCell(const shell::Configuration& configuration, const QString& extension);

// The system clipboard's picture as the readers give a picture: its transparent parts laid on
// white, half transparency blended (a logo on transparency stays a logo). Null when the clipboard
// offers no picture that can be decoded. Every route that takes a picture from the clipboard
// (showing, inserting, an outside program's or a converter's result) takes it through here.
QImage ClipboardPictureOnWhite();
// The same for the picture a clipboard watch found (on a Wayland desktop, the one its helper
// delivered while another program had the focus).
QImage WatchedPictureOnWhite(const platform::ClipboardWatch& watch);

// The Click of "Autres" (Aut): ResetDocument, the open dialog with the configured filter, the
// routing of the name chosen.
void OpenOther(Opening& opening);

// Heads the status line when a file to open is not there.
inline const QString missingFileText = QStringLiteral("Fichier introuvable: ");

// Opens a file as if chosen in the dialog of "Autres" (the caller has run the openings of the
// menus on the way to it): ResetDocument, the routing by extension (the image library, the
// picture route or a converter), and the dialog offers the name next time. Used for a file given
// on the command line or dropped on the window. The dialog takes only an existing file, so a path
// naming none opens nothing and leaves the window empty, with missingFileText and the path on the
// status line in dark red; false then.
bool OpenAsChosen(Opening& opening, const QString& path);

// The Click of "Image Quick Time (pic)" (qtim).
void OpenQuickTimePicture(Opening& opening);

// The converter watch found a picture put on the system clipboard since the converter started:
// it becomes provis.bmp and is loaded. The watch stops.
void TakeConverterPicture(Opening& opening);

} // namespace document
