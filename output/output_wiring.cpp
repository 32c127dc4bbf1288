#include "output_wiring.h"

#include "print_picture.h"
#include "printer_setup.h"
#include "save_bmp.h"
#include "save_tiff.h"

#include "imaging/dib.h"
#include "shell/main_window.h"

#include <QAction>

namespace output {

void WireOutput(shell::Form1& form) {
    shell::Form1* f = &form;
    const shell::MenuBar& m = form.menus;
    QObject::connect(m.Bitmap, &QAction::triggered, f, [f] { SaveBitmap(*f); });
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
    for (const auto& t : tiffItems)
        QObject::connect(t.item, &QAction::triggered, f, [f, code = t.code, colour = t.colour] {
            if (colour)
                SaveColourTiff(*f, code);
            else
                SaveMonochromeTiff(*f, code);
        });
    QObject::connect(m.Inimpr, &QAction::triggered, f, [f] { PrinterSetupDialog(*f); });
    QObject::connect(m.Impression, &QAction::triggered, f, [f] { PrintPicture(*f); });
}

} // namespace output
