#pragma once

// Resident memory of this process, from /proc/self, for the peak-memory counters of the
// benchmarks: reset the peak, run a routine once, read the peak.

#include <cstdint>

namespace bench {

// Sets the recorded peak back to the present resident size (Linux: clear_refs 5).
void resetPeakMemory();
std::int64_t residentBytes();     // VmRSS
std::int64_t peakResidentBytes(); // VmHWM

} // namespace bench
