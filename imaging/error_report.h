#pragma once

#include <QString>

namespace imaging {

// Appends one line to ilerr.out in the temporary folder: "routine file: reason", or
// "routine: reason" when no file is involved. The user reads it to learn why an operation failed.
void reportFailure(const char* routine, const QString& file, const QString& reason);

// Where the report goes: ilerr.out in the folder last set, else in the usual temporary folder.
QString errorReportPath();

} // namespace imaging
