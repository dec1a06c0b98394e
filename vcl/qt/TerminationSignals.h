// Ending the program from outside (a session ending, kill, Ctrl+C in a terminal) ends it the way
// closing the main window does: the event loop returns and everything is destroyed in order.
// This is also the only way out while the window is hidden during a looping playback.
#pragma once

namespace vcl::qt {

// Once the event loop exists: the platform's termination requests make it quit.
void QuitOnTerminationSignals();

}  // namespace vcl::qt
