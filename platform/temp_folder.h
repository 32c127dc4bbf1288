#pragma once

#include <QString>

namespace platform {

// The private folder that holds every temporary file of both programs (the working file,
// the converter bitmap, the special clipboard, the palette, the chart, ilerr.out).
// It is $LUMBRADO_TEMP when set, else $XDG_CACHE_HOME/lumbrado/temp (~/.cache/lumbrado/temp).
// Never a fixed name in a shared folder: another user could plant a file or a link there.
QString tempFolder();

// Creates the folder (and its parents) with mode 0700. Returns false when it cannot be made
// or is not a folder; an existing folder is left as it is.
bool ensureTempFolder();

// tempFolder() + "/" + name.
QString tempFile(const QString& name);

} // namespace platform
