// Ending the program from outside (a session ending, kill, Ctrl+C in a terminal) ends it the way
// closing the main window does: the event loop returns and everything is destroyed in order.
// This is also the only way out while the window is hidden during a looping playback.
#pragma once

namespace vcl {

// How long the program may take to end cleanly once asked to.
constexpr int TerminationDeadlineMs = 2000;

// First thing at start-up, before the program connects anywhere: from now on the platform's
// termination requests end the program within the deadline, whatever it waits on (a display
// that stopped answering, a paint that never completes). Past the deadline it ends at once,
// with the request's exit code and a line on standard error saying why.
void CatchTerminationSignals();

// Once the event loop exists: the requests make it quit, which ends the program cleanly when the
// loop turns within the deadline.
void QuitOnTerminationSignals();

}  // namespace vcl
