#include "bench/ProcessStats.h"

#include <windows.h>

#include <psapi.h>

namespace bench {
namespace {

// FILETIME durations count 100 ns steps.
double Seconds(const FILETIME& time)
{
    ULARGE_INTEGER steps;
    steps.LowPart = time.dwLowDateTime;
    steps.HighPart = time.dwHighDateTime;
    return double(steps.QuadPart) / 1e7;
}

}  // namespace

double ProcessCpuSeconds()
{
    FILETIME creation, exit, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return 0;
    return Seconds(kernel) + Seconds(user);
}

double ThreadCpuSeconds()
{
    FILETIME creation, exit, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &creation, &exit, &kernel, &user))
        return 0;
    return Seconds(kernel) + Seconds(user);
}

double ResidentBytes()
{
    // The working set: the process's pages resident in memory.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return double(counters.WorkingSetSize);
}

}  // namespace bench
