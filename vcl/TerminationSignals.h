// How the program ends when the system asks it to (a session ending, kill, Ctrl+C in a terminal):
// the way closing the main window ends it, or, when that cannot happen in time, at a deadline.
#pragma once

namespace vcl {

// How long the program may take to end cleanly once asked to.
constexpr int TerminationDeadlineMs = 2000;

// First thing at start-up, before the program connects anywhere: from now on the platform's
// termination requests end the program within the deadline, whatever it waits on (a display
// that stopped answering, a paint that never completes). The event loop, once it runs, quits at
// such a request; past the deadline the program ends at once, with the request's exit code and
// a line on standard error saying why.
void CatchTerminationSignals();

// Last thing before the program returns, once it has let go of the display: a deadline that a
// termination request set is called off, and the program ends with the code it ends with.
void ReleaseTerminationDeadline();

}  // namespace vcl
