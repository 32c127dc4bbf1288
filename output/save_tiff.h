#pragma once

// The TIFF saves of "Tif" (Tiff). The colour variants (Defaut 16 LZW, Noncompres 17 none,
// Paquets 19 PackBits) first reduce the working picture itself to 255 colours as the "256" item
// does: committed, shown and undoable. The monochrome variants (Hufman 18, Gtroi 20, Gkat 21)
// write a 2-colour copy and leave the working file, the view, the label and the undo snapshot as
// they were.

#include <QtGlobal>

namespace document {
class Document;
}

namespace shell {
class OpenDialog;
}

namespace output {

// A colour variant: the handler of the "256" item (Deucen) runs as the user's choice of that item
// would run it, so its own guards decide (no reduction on a label of exactly "256", on a
// halftone result or on failureText); then the name loop with ".tif" and the current picture
// written with the compression code: "Fichier sauvegardé: " and the name, or failureText. With no
// name to save under, only failureText: a save that cannot happen reduces nothing.
void SaveColourTiff(document::Document& document, shell::OpenDialog& dialog, qint16 code);

// A monochrome variant: the name loop, then a 2-colour copy of the current picture (ReduceDIB to
// 2 colours with dithering) written with the compression code. The copy is made after the dialog
// and never becomes the current picture, so no event handled while the dialog is open (a timer's
// refresh or clipboard catch) can meet it. A copy that cannot be made: failureText, and the
// current picture is written as it is (the write then says whether the compression takes it).
void SaveMonochromeTiff(document::Document& document, shell::OpenDialog& dialog, qint16 code);

} // namespace output
