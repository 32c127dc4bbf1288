#include "save_tiff.h"

#include "save_name.h"

#include "document/reduce_colours.h"
#include "document/working_file.h"
#include "imaging/dib.h"
#include "shell/main_window.h"
#include "shell/status_line.h"


namespace output {

using shell::Form1;

namespace {

void writeTiff(Form1& form, const QString& name) {
    shell::MainWindowState& s = form.state;
    s.lastWriteResult =
        qint16(imaging::WriteDIBToFile(form.program.currentDib, name, s.tiffCompression));
    if (s.lastWriteResult != 0) return ShowSaved(form, name);
    shell::ShowFailure(form);
}

} // namespace

void SaveTiff(Form1& form) {
    const QString name = ChooseSaveName(form, TiffFormat());
    if (!name.isEmpty()) writeTiff(form, name);
}

bool ReduceForMonochrome(Form1& form) {
    shell::MainWindowState& s = form.state;
    form.program.reduceColourCount = 2;
    form.program.reduceFlag = -1;
    document::AssignDib(form, s.resultDib, imaging::ReduceDIB(form.program.currentDib, 2, -1));
    if (s.resultDib == 0) {
        shell::ShowFailure(form);
        return false;
    }
    document::AssignDib(form, s.auxDib, form.program.currentDib);
    document::SetCurrent(form, s.resultDib);
    return true;
}

void SaveColourTiff(Form1& form, qint16 code) {
    if (NoNameToSave(form)) return shell::ShowFailure(form);
    // The "256" command, with its guards: a committed, undoable 255-colour reduction.
    document::ReduceTo256(form);
    form.state.tiffCompression = code;
    SaveTiff(form);
}

void SaveMonochromeTiff(Form1& form, qint16 code) {
    form.state.tiffCompression = code;
    const QString name = ChooseSaveName(form, TiffFormat());
    if (name.isEmpty()) return;
    const bool reduced = ReduceForMonochrome(form);
    writeTiff(form, name);
    if (reduced) document::SetCurrent(form, form.state.auxDib);
}

} // namespace output
