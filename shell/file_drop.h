#pragma once

// What the main window takes from a drag and drop: one local file, which the window hands on
// through MainWindow::fileDropped (the document opens it). Anything else is refused while it is
// dragged, so the pointer says no.

#include <QString>

class QMimeData;

namespace shell {

// The first URL of the data that names an existing local file, as a path; empty when none does
// (text, a folder, remote or other non-file URLs).
QString DroppedFile(const QMimeData* data);

} // namespace shell
