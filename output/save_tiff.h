#pragma once

// The TIFF saves of "Tif" (Tiff). The colour variants (Defaut 16 LZW, Noncompres 17 none,
// Paquets 19 PackBits) first reduce the working picture itself to 255 colours as the "256" item
// does: committed, shown and undoable. The monochrome variants (Hufman 18, Gtroi 20, Gkat 21)
// write a 2-colour copy and leave the working file, the view, the label and the undo snapshot as
// they were.

#include <QtGlobal>

namespace shell {
class Form1;
}

namespace output {

// The name loop with ".tif", then WriteDIBToFile(currentDib, name, tiffCompression) into
// lastWriteResult: "Fichier sauvegardé: " and the name, or failureText.
void SaveTiff(shell::Form1& form);

// reduceColourCount = 2, reduceFlag = -1, resultDib = ReduceDIB(currentDib, 2, -1). On success
// auxDib names the picture from before and currentDib the 2-colour one, uncommitted; returns
// true. On failure: ShowFailure, currentDib unchanged, false.
bool ReduceForMonochrome(shell::Form1& form);

// A colour variant: the handler of the "256" item (Deucen) runs as the user's choice of that item
// would run it, so its own guards decide (no reduction on a label of exactly "256", on a
// halftone result or on failureText); then tiffCompression = code and SaveTiff. With no name to
// save under, only failureText: a save that cannot happen reduces nothing.
void SaveColourTiff(shell::Form1& form, qint16 code);

// A monochrome variant: tiffCompression = code, the name loop, then ReduceForMonochrome, the
// write, and the picture from before the reduction current again. The reduction runs after the
// dialog, so no event handled while the dialog is open (a timer's refresh or clipboard catch)
// can meet the uncommitted 2-colour picture as currentDib.
void SaveMonochromeTiff(shell::Form1& form, qint16 code);

} // namespace output
