#pragma once

#include "decoded.h"

namespace imaging::readers {

// Decodes a GEM raster (.IMG) file: 1 to 8 planes, pattern, solid and literal runs and vertical
// replication, with the XIMG palette when present. No library on this system reads the format.
// Every loop is bounded by the data: each step consumes input, runs are cut at the line's end.
Decoded readGem(const QByteArray& data);

} // namespace imaging::readers
