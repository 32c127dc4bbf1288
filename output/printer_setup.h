#pragma once

// "Configurer l'Imprimante" (Inimpr): the system's printer dialog on the window's printer
// (CommonDialog2). What the user chooses there (printer, paper, orientation, copies...) is what
// the next printing uses; a cancelled dialog leaves the earlier choice in force.

#include <QPageLayout>
#include <QPrinter>
#include <QString>

class QWidget;

namespace shell {
class PrinterSetup;
}

namespace output {

// The settings of a printer that its dialog may change, taken to be put back.
struct PrinterSettings {
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString printerName;
    QString outputFileName;
    QPageLayout pageLayout;
    int copyCount = 1;
    bool collateCopies = true;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::PageOrder pageOrder = QPrinter::FirstPageFirst;
    QPrinter::PrintRange printRange = QPrinter::AllPages;
    int fromPage = 0;
    int toPage = 0;
    QPrinter::PaperSource paperSource = QPrinter::Auto;

    static PrinterSettings of(const QPrinter& printer);
    // The printer first (which resets the page to that printer's defaults), then the rest.
    void restore(QPrinter& printer) const;
};

// The Click of Inimpr. Qt's dialog writes some choices into its printer while the user clicks
// (its properties page), so the settings from before are put back when it is cancelled.
void PrinterSetupDialog(shell::PrinterSetup& setup, QWidget& parent);

} // namespace output
