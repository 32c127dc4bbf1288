/*
 * Prints the current picture on one page. The printer is checked first and then opened with a
 * painter. Only the part of the picture that fits on the printable area is drawn. The progress
 * window appears before the painter is ended, and ending it sends the page. Each failure goes to
 * the status line.
 */
#include "print_picture.h"

#include "print_progress.h"

#include "document/document.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/status_line.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace output {

namespace {

// A printer the page can go to: a named file, or a known print queue that is not stopped. When
// the system has no printer at all, Qt's printer is a PDF writer without a file.
bool canPrint(const QPrinter& printer) {
    if (!printer.isValid()) return false;
    // Output to a file, such as the PDF writer used when there is no printer, can only print when
    // it has a file name.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return !printer.outputFileName().isEmpty();
    const QPrinterInfo queue = QPrinterInfo::printerInfo(printer.printerName());
    // A native printer must be a queue the system knows and must not be in an error state.
    return !queue.isNull() && queue.state() != QPrinter::Error;
}

} // namespace

PagePart DrawOnPage(QPainter& painter, const QImage& picture, const platform::Twips& twips) {
    QPaintDevice* page = painter.device();
    const PagePart part = PartOnPage(picture.size(), twips, QSizeF(page->width(), page->height()),
                                     page->logicalDpiX(), page->logicalDpiY());
    // Nothing fits on the page: the painter is left as it was.
    if (part.source.isEmpty()) return part;
    // Saving and restoring the painter keeps the clip and render hint from reaching later drawing.
    painter.save();
    painter.setClipRect(QRectF(0, 0, page->width(), page->height()));
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // Only the visible pixels are copied and handed to the printer, not the whole picture.
    painter.drawImage(part.target, picture.copy(part.source));
    painter.restore();
    return part;
}

void PrintPicture(document::Document& document, shell::PrinterSetup& setup) {
    shell::Status& status = document.status();
    // The wait pointer stays for the whole function, including every early return.
    const shell::WaitPointer busy(status.window());
    // The picture is reloaded so the print matches the working file at the last refresh.
    document.reloadCurrent();
    const QImage picture = document.display().currentPicture();
    if (!document.pictureShown() || picture.isNull()) return status.showFailure();
    QPrinter& printer = setup.printer();
    if (!canPrint(printer)) return status.showFailure();
    QPainter painter;
    if (!painter.begin(&printer)) return status.showFailure();
    const platform::Twips twips = document.display().layout().twips();
    DrawOnPage(painter, picture, twips);
    // An error while drawing cancels the job before the page is sent, so no progress window is
    // shown.
    if (printer.printerState() == QPrinter::Error) {
        printer.abort();
        painter.end();
        return status.showFailure();
    }
    // The progress window is shown before end(), because ending the painter is what sends the
    // page.
    ShowPrintProgress(status.window(), twips);
    if (!painter.end() || printer.printerState() == QPrinter::Error) status.showFailure();
}

} // namespace output
