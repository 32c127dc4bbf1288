#pragma once

// Deleting the opened source file from disk, behind a two-step confirmation in "Editer". The
// image being edited stays in the working file and on screen.

namespace shell {
class OpenDialog;
}

namespace document {

class Document;

// Opening "Supprimer le fichier" (supres): asks "Confirmez la suppression de " + openedPath.
void AskSourceDeletion(Document& document);

// "Oui": deletes openedPath. The status line says openedPath + " supprimé" (dark red) only when
// the file is gone afterwards; when it could not be deleted it says openedPath + " n'a pas été
// supprimé" (dark cyan), as for "Non". The open dialog then offers no name.
void ConfirmSourceDeletion(Document& document, shell::OpenDialog& dialog);

// "Non": openedPath + " n'a pas été supprimé" in dark cyan.
void DeclineSourceDeletion(Document& document);

} // namespace document
