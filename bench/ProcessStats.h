// What the process and its event-loop thread have used so far, as the system counts it; each
// platform has a file of its own.
#pragma once

namespace bench {

// CPU time of the whole process, user and system, in seconds.
double ProcessCpuSeconds();
// CPU time of the calling thread (the one that runs the event loop), in seconds.
double ThreadCpuSeconds();
// Memory of the process resident now, in bytes.
double ResidentBytes();

}  // namespace bench
