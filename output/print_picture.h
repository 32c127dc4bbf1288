#pragma once

// "Imprimer" (Impression): the picture of Picture1 (the current picture, as the working file held
// it at the last refresh), at the size it has on the screen, on one page of the window's printer
// (CommonDialog2), with the print-progress window Form2 shown while the page goes out.

#include "page_part.h"

class QImage;
class QPainter;

namespace document {
class Document;
}

namespace shell {
class PrinterSetup;
}

namespace output {

// Draws the part of the picture that lies on the printable area (PartOnPage) on a painter open on
// a printer, cut at the printable area's edges. Only that part is handed to the printer, without
// loss (the print shows the picture's own pixels). Returns what was drawn.
PagePart DrawOnPage(QPainter& painter, const QImage& picture, const platform::Twips& twips);

// The Click of Impression. ReloadCurrent; then, with a picture shown and a printer that can
// print, the picture is drawn, Form2 shown and the document ended, which sends the one page.
// No picture shown, no printer, a stopped printer or a failure of the drawing: ShowFailure, no
// page, no Form2. A failure when the page is sent: ShowFailure with Form2 already shown.
// Neither the picture nor the working file changes, and no undo snapshot is taken.
void PrintPicture(document::Document& document, shell::PrinterSetup& setup);

} // namespace output
