#pragma once

// "Bmp" (Bitmap): the working file already holds the current picture as a BMP file, so saving
// it is a copy of that file under the name the user chooses. No image library routine runs and
// nothing in the window's state changes but the dialog's name.

namespace document {
class Document;
}

namespace shell {
class OpenDialog;
}

namespace output {

// The Click of Bitmap: the name loop, then the copy. The copy goes through a new file renamed over
// the name chosen, so a failure (a full disk, a folder that may not be written) shows failureText,
// leaves an older file of that name as it was, and its reason is in ilerr.out.
void SaveBitmap(document::Document& document, shell::OpenDialog& dialog);

} // namespace output
