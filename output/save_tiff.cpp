/*
 * Writes the picture as a TIFF with a given compression code. Colour saves reduce the document's
 * own picture first; monochrome saves write a separate two-colour copy and free it.
 */
#include "save_tiff.h"

#include "save_name.h"

#include "document/document.h"
#include "document/operation.h"
#include "imaging/dib.h"
#include "shell/status_line.h"

namespace output {

namespace {

void writeTiff(document::Document& document, imaging::DibHandle picture, const QString& name,
               qint16 code) {
    // A non-zero result, read as qint16, means the write succeeded.
    if (qint16(imaging::WriteDIBToFile(picture, name, code)) != 0) return ShowSaved(document, name);
    document.status().showFailure();
}

} // namespace

void SaveColourTiff(document::Document& document, shell::OpenDialog& dialog, qint16 code) {
    // This check comes before the reduction, so a save that cannot start changes nothing.
    if (NoNameToSave(dialog)) return document.status().showFailure();
    // The "256" command, with its guards: a committed, undoable 255-colour reduction.
    document::ReduceTo255Colours(document);
    const QString name = ChooseSaveName(document, dialog, TiffFormat());
    if (!name.isEmpty()) writeTiff(document, document.current(), name, code);
}

void SaveMonochromeTiff(document::Document& document, shell::OpenDialog& dialog, qint16 code) {
    const QString name = ChooseSaveName(document, dialog, TiffFormat());
    if (name.isEmpty()) return;
    // The copy is made only after a name is accepted, so a cancel leaves nothing to make or free.
    const imaging::DibHandle twoColours = imaging::ReduceDIB(document.current(), 2, -1);
    if (twoColours == 0) document.status().showFailure();
    // When the reduction fails, the current picture is written unchanged after the failure
    // message.
    writeTiff(document, twoColours != 0 ? twoColours : document.current(), name, code);
    // Only the copy is freed; the document's picture stays.
    imaging::DIBFree(twoColours);
}

} // namespace output
