// Marks what callgrind counts: bench/run.sh's breakdown step runs the tick bench under it and
// wants only the recording. Valgrind's client requests do nothing outside valgrind.
#pragma once

#include <valgrind/callgrind.h>

namespace bench {

// Forgets what was counted so far.
inline void ZeroCounts()
{
    CALLGRIND_ZERO_STATS;
}

// Writes what was counted since, as a profile of that name.
inline void DumpCounts(const char* name)
{
    CALLGRIND_DUMP_STATS_AT(name);
}

}  // namespace bench
