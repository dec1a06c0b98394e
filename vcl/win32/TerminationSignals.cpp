// On Windows the end of the session reaches the program as window messages (WM_QUERYENDSESSION,
// which the windows' default answers yes to, then WM_ENDSESSION), and the system then ends the
// process; there are no signals to catch.
#include "vcl/TerminationSignals.h"

namespace vcl {

void CatchTerminationSignals() {}

void ReleaseTerminationDeadline() {}

}  // namespace vcl
