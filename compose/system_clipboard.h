#pragma once

// The desktop's system clipboard, shared with every other program (a browser, an office suite, a
// screenshot tool, another editor): its picture shown as the current one, inserted into the
// current picture at a clicked point, or the clipboard emptied. A picture counts in any image
// type this program reads, whoever put it there; a text or nothing gives failureText.

#include <QString>

namespace document {
class Document;
}

namespace compose {

struct Selection;

inline const QString systemClipboardTitle = QStringLiteral("Presse-papier windows");
inline const QString systemClipboardName = QStringLiteral("Presse-Papier Windows");
inline const QString systemClipboardEmptied = QStringLiteral("Presse-papier de Windows vidé");

// Opening the submenu ppwin: "Presse-papier windows" in light grey; visibility unchanged.
void ShowSystemClipboardTitle(document::Document& document);

// prepawin: the clipboard's picture becomes the current picture as a newly opened one does
// (working file, 8-bit display option, nothing to undo); the status line then names
// "Presse-Papier Windows" with the label "d'origine", and loadPath is the special clipboard's
// kept load path again.
void ShowSystemClip(document::Document& document, const QString& keptLoadPath);

// insppwin: with a picture shown, the clipboard's picture replaces the special clipboard's clip
// (its kept labels stay those of its last own copy) and the next right-click on the view inserts
// it. No picture shown, no picture on the clipboard, or a clip that cannot be written:
// failureText, the selection unchanged. A halftone result does not stop it.
void StartSystemInsertion(Selection& selection, document::Document& document);

// vidprepwin: empties the clipboard, whichever program held it, and says so in dark magenta;
// visibility unchanged. The only command that empties it.
void EmptySystemClipboard(document::Document& document);

} // namespace compose
