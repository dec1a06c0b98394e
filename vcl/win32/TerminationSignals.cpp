// On Windows the end of the session reaches the program as window messages, which close its
// windows; there is nothing more to catch.
#include "vcl/TerminationSignals.h"

namespace vcl {

void CatchTerminationSignals() {}

void ReleaseTerminationDeadline() {}

}  // namespace vcl
