/*
 * Runs the system printer dialog on the window's printer. The printer's earlier settings are saved
 * first and put back if the user cancels, because the dialog can change the printer while it is
 * still open.
 */
#include "printer_setup.h"

#include "shell/controls.h"

#include <QPrintDialog>

namespace output {

// Reads every setting the dialog may change, so that a later restore can put all of them back.
PrinterSettings PrinterSettings::of(const QPrinter& printer) {
    PrinterSettings s;
    s.format = printer.outputFormat();
    s.printerName = printer.printerName();
    s.outputFileName = printer.outputFileName();
    s.pageLayout = printer.pageLayout();
    s.copyCount = printer.copyCount();
    s.collateCopies = printer.collateCopies();
    s.colorMode = printer.colorMode();
    s.duplex = printer.duplex();
    s.pageOrder = printer.pageOrder();
    s.printRange = printer.printRange();
    s.fromPage = printer.fromPage();
    s.toPage = printer.toPage();
    s.paperSource = printer.paperSource();
    return s;
}

void PrinterSettings::restore(QPrinter& printer) const {
    // The format and printer name are set first, because choosing a printer resets the page; the
    // layout and other settings then go on top of that reset.
    printer.setOutputFormat(format);
    // A printer name only applies to native output; file output keeps only its file name.
    if (format == QPrinter::NativeFormat) printer.setPrinterName(printerName);
    printer.setOutputFileName(outputFileName);
    printer.setPageLayout(pageLayout);
    printer.setCopyCount(copyCount);
    printer.setCollateCopies(collateCopies);
    printer.setColorMode(colorMode);
    printer.setDuplex(duplex);
    printer.setPageOrder(pageOrder);
    printer.setPrintRange(printRange);
    // The page range is set as one pair, so the from and to pages are applied together.
    printer.setFromTo(fromPage, toPage);
    printer.setPaperSource(paperSource);
}

void PrinterSetupDialog(shell::PrinterSetup& setup, QWidget& parent) {
    QPrinter& printer = setup.printer();
    // The settings are saved before the dialog is built, because the dialog may write to the
    // printer while the user is clicking.
    const PrinterSettings before = PrinterSettings::of(printer);
    QPrintDialog dialog(&printer, &parent);
    dialog.setObjectName(QStringLiteral("CommonDialog2"));
    // Only a cancelled or closed dialog restores the old settings; accepted choices stay for the
    // next print.
    if (dialog.exec() != QDialog::Accepted) before.restore(printer);
}

} // namespace output
