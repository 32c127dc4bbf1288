#pragma once

class QWidget;

namespace document {
class Document;
}

namespace app {

// Shut-down of the main window: closes the other windows it holds (print progress, about, wave),
// releases every image of the document, and deletes tmp.bmp, provis.bmp, ilerr.out and
// prespap.bmp from the window's temporary folder, each failure ignored. A second run (the window
// closed again) finds nothing left to do.
void ShutDown(QWidget& mainWindow, document::Document& document);

} // namespace app
