/*
 * Reads this process's resident and peak resident sizes from named lines of /proc/self/status,
 * turned from kB into bytes, and resets the peak through /proc/self/clear_refs.
 */
#include "peak_memory.h"

#include <cstdio>
#include <cstring>

namespace bench {

namespace {

std::int64_t statusField(const char* name) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    std::int64_t kib = 0;
    const std::size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f)) {
        // The colon test keeps a name from matching a longer field it prefixes; a missing file or
        // field gives 0.
        if (std::strncmp(line, name, n) == 0 && line[n] == ':') {
            std::sscanf(line + n + 1, "%ld", &kib);
            break;
        }
    }
    std::fclose(f);
    return kib * 1024;
}

} // namespace

void resetPeakMemory() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

std::int64_t residentBytes() {
    return statusField("VmRSS");
}
std::int64_t peakResidentBytes() {
    return statusField("VmHWM");
}

} // namespace bench
