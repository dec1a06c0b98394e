// On Windows the end of the session reaches the program as window messages, which Qt turns into
// the closing of its windows; there is nothing more to watch.
#include "vcl/TerminationSignals.h"

namespace vcl {

void QuitOnTerminationSignals() {}

}  // namespace vcl
