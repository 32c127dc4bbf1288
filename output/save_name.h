#pragma once

// Choosing the name a picture is saved under, shared by the BMP and TIFF saves: the shared file
// dialog proposes the name chosen last with its extension replaced, and comes back until the name
// chosen ends with the extension of the format.

#include <QString>

namespace document {
class Document;
}

namespace shell {
class OpenDialog;
}

namespace output {

// What a save asks of the dialog: the extension with its dot, the filter, and the message a name
// without that extension gets.
struct SaveFormat {
    QString extension;      // ".bmp", ".tif"
    QString filter;         // "Bitmap|*.bmp", "Tiff|*.tif"
    QString wrongExtension; // "Extension incompatible. Essayez de nouveau." (BMP, with its stop)
};

const SaveFormat& BitmapFormat();
const SaveFormat& TiffFormat();

// The name the dialog proposes. A file name with an extension (a dot and one to five letters or
// digits: "photo.jpeg", "scan.tiff") has it replaced by `extension`. Otherwise the name loses its
// last four characters and takes the extension; only the file's own name loses characters (a
// shorter one loses all of it) and the folder stays.
QString ProposedName(const QString& name, const QString& extension);

// The name ends with the extension, in any letter case (".BMP" is accepted as typed).
bool HasExtension(const QString& name, const QString& extension);

// The dialog's name is empty (no picture opened yet, or its file deleted): a save cannot start.
bool NoNameToSave(const shell::OpenDialog& dialog);

// The loop of the save dialog. No name yet: ShowFailure and "". Otherwise the dialog proposes
// ProposedName of the name chosen last; after a choice the busy message is shown, and a name
// without the extension gets the format's message (a notice) and the dialog again, with that name
// as the new base. Returns the name accepted, or "" when the user cancelled (nothing shown for
// the cancel itself).
QString ChooseSaveName(document::Document& document, shell::OpenDialog& dialog,
                       const SaveFormat& format);

// "Fichier sauvegardé: " and the name, dark blue, arrow pointer.
void ShowSaved(document::Document& document, const QString& name);

} // namespace output
