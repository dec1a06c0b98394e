// Marks what a profiler counts. There is no valgrind for Windows programs: nothing to mark.
#pragma once

namespace bench {

inline void ZeroCounts() {}
inline void DumpCounts(const char*) {}

}  // namespace bench
