#pragma once

// Deleting the opened source file from disk, behind a two-step confirmation in "Editer". The
// image being edited stays in the working file and on screen.

namespace shell {
class Form1;
}

namespace document {

// Opening "Supprimer le fichier" (supres): asks "Confirmez la suppression de " + openedPath.
void AskSourceDeletion(shell::Form1& form);

// "Oui": deletes openedPath. The status line says openedPath + " supprimé" (dark red) only when
// the file is gone afterwards; when it could not be deleted it says openedPath + " n'a pas été
// supprimé" (dark cyan), as for "Non". The open dialog then offers no name.
void ConfirmSourceDeletion(shell::Form1& form);

// "Non": openedPath + " n'a pas été supprimé" in dark cyan.
void DeclineSourceDeletion(shell::Form1& form);

} // namespace document
