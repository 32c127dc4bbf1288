#pragma once

// A byte-for-byte copy of a file, written as the image library writes its files.

#include "dib.h"

#include <QString>

namespace imaging {

// Copies source to target through a new file in target's folder, renamed over target only once
// it is complete, as WriteDIBToFile writes a BMP file (its sync to the disk runs in the
// background; FlushPendingWrites waits for it): a failure (a full disk, a folder that may not be
// written, a missing source) leaves an older target as it was and no new file behind, appends the
// reason to ilerr.out and returns 0. An existing target is replaced without a question, its
// permissions kept.
WriteStatus CopyFileReplacing(const QString& source, const QString& target);

} // namespace imaging
