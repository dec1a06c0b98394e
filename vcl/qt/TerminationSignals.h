// Ending the program from outside (a session ending, kill, Ctrl+C in a terminal) ends it the way
// closing the main window does: the event loop returns and everything is destroyed in order.
// This is also the only way out while the window is hidden during a looping playback.
#pragma once

namespace vcl::qt {

// Once the event loop exists: the termination requests caught since start-up make it quit,
// which ends the program cleanly when the loop turns within the deadline.
void QuitOnTerminationSignals();

}  // namespace vcl::qt
