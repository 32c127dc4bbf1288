/*
 * Connects the save and print menu items to their handlers. Each lambda captures plain pointers to
 * the document, the file dialog, the printer setup and the main window, so all four must outlive
 * the connections. Every connection uses the document as its context object, so it is dropped when
 * the document is destroyed. The six TIFF items share one loop, driven by a table.
 */
#include "output_wiring.h"

#include "print_picture.h"
#include "printer_setup.h"
#include "save_bmp.h"
#include "save_tiff.h"

#include "document/document.h"
#include "imaging/dib.h"
#include "shell/main_window.h"

#include <QAction>

namespace output {

void WireOutput(shell::MainWindow& form, document::Document& document) {
    const shell::MenuBar& m = form.menus;
    document::Document* d = &document;
    shell::OpenDialog* dialog = &form.fileDialog;
    shell::PrinterSetup* printer = form.CommonDialog2;
    shell::MainWindow* f = &form;
    // The BMP save uses the same file dialog as the TIFF saves.
    QObject::connect(m.Bitmap, &QAction::triggered, d, [d, dialog] { SaveBitmap(*d, *dialog); });
    // Each TIFF item, the format code it writes, and whether its picture is reduced to 255
    // colours (committed) or written as a 2-colour copy.
    const struct {
        QAction* item;
        qint16 code;
        bool colour;
    } tiffItems[] = {{m.Defaut, imaging::FormatTiffLzw, true},
                     {m.Noncompres, imaging::FormatTiffNone, true},
                     {m.Paquets, imaging::FormatTiffPackBits, true},
                     {m.Hufman, imaging::FormatTiffHuffman, false},
                     {m.Gtroi, imaging::FormatTiffGroup3, false},
                     {m.Gkat, imaging::FormatTiffGroup4, false}};
    // Each table row gets one connection of its own.
    for (const auto& t : tiffItems)
        QObject::connect(t.item, &QAction::triggered, d,
                         [d, dialog, code = t.code, colour = t.colour] {
                             // The colour items reduce the picture to 255 colours; the others
                             // write a 2-colour copy with the given compression.
                             if (colour)
                                 SaveColourTiff(*d, *dialog, code);
                             else
                                 SaveMonochromeTiff(*d, *dialog, code);
                         });
    // The printer dialog is parented to the main window, so it opens over it.
    QObject::connect(m.Inimpr, &QAction::triggered, d,
                     [printer, f] { PrinterSetupDialog(*printer, *f); });
    QObject::connect(m.Impression, &QAction::triggered, d,
                     [d, printer] { PrintPicture(*d, *printer); });
}

} // namespace output
