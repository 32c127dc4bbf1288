#pragma once

// The special clipboard: the program's own clipboard, one BMP file ("prespap.bmp" in the window's
// temporary folder) and the colour label and load path of the picture that went there
// (keptColourDepthLabel, keptLoadPath). The clip survives the opening of another picture, so it
// can be carried from one picture to the next, and is deleted when the window closes.
//
// Every write of the clip or of the working file goes through the image library's writer (a new
// file renamed over the old one): a failed write (a full disk) shows failureText and keeps the
// older file, and the kept labels keep describing the clip that is really there.

#include <QPointF>
#include <QString>

namespace document {
class Document;
}

namespace shell {
struct WindowLayout;
}

namespace compose {

struct Selection;

// The labels of the picture that went to the clip.
struct SpecialClipboard {
    QString keptLoadPath;
    QString keptColourDepthLabel;
};

inline const QString specialClipboardTitle = QStringLiteral("Presse-papier spécial");
inline const QString insertionPrompt = QStringLiteral(
    "Cliquez à droite sur le coin supérieur gauche de l'endroit où insérer le Clip.");

// The clip's file in the window's temporary folder.
QString SpecialClipboardPath(const document::Document& document);

// Keeps the current picture's colour label and load path as the clip's own
// (keptColourDepthLabel, keptLoadPath).
void KeepClipLabels(SpecialClipboard& clip, const document::Document& document);

// Writes the view's full-size picture (as last loaded from the working file) as the clip, then
// keeps the labels. False, with nothing changed, when the write fails.
bool ClipViewPicture(SpecialClipboard& clip, document::Document& document);

// Opening the submenu pps: "Presse-papier spécial" in olive; the status line's visibility stays.
void ShowSpecialClipboardTitle(document::Document& document);

// Visclp: the clip becomes the current picture (through the working file, with the 8-bit display
// option) with the labels it was kept with; nothing left to undo. Refused with failureText on a
// halftone result or when there is no readable clip.
void ShowSpecialClip(const SpecialClipboard& clip, document::Document& document);

// copier: the view's picture becomes the clip, unless the status line shows failureText or no
// picture is shown (then nothing happens). Nothing is shown on success.
void CopyPicture(SpecialClipboard& clip, document::Document& document);

// ImagCpb: undo snapshot; the view's picture becomes the clip, and the view is cleared and
// hidden. The working file and currentDib stay. When the clip cannot be written the view stays,
// with failureText, so the picture is not taken off the screen for a clip that does not exist.
void CutPicture(SpecialClipboard& clip, document::Document& document);

// Fusclip: waits for the insertion point (prompt in dark blue, the upward arrow); failureText
// and nothing else on a halftone result. The clip is looked for only at the click.
void StartClipInsertion(Selection& selection, document::Document& document);

// The prompt, the selection waiting for the insertion point and the upward arrow, shared by both
// clipboards' insert commands.
void AwaitInsertionPoint(Selection& selection, document::Document& document);

// The right-click at the insertion point (twips of the view): the clip is laid into the current
// picture with its top-left corner at the clicked pixel, after the picture is reduced to 255
// colours as the "256" item reduces it (unless its label is "256" or it is a halftone result);
// label "24 bits", the selection idle. Undo gives back the picture from before the reduction. A
// missing or unreadable clip, a failed merge or write: failureText, the insertion point still
// awaited. The clip is read from its own file, never through the working file, so after any failure
// the working file, currentDib and the view still agree.
void InsertClip(Selection& selection, document::Document& document,
                const shell::WindowLayout& layout, QPointF twips);

// Viderclp: deletes the clip; no message, the kept labels stay.
void EmptySpecialClipboard(const document::Document& document);

} // namespace compose
