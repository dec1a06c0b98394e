// A window owned by another one shows no taskbar button of its own, as on Windows. Being
// transient for its owner is enough for most taskbars; some (IceWM's) list transient windows
// too, and need to be told.
#pragma once

class QWindow;

namespace vcl::qt {

// Asks the taskbar to show no button for the window: while it is hidden, for when it is next
// shown (a window manager forgets a window's state once it is hidden); while it shows, at once.
void KeepOffTaskbar(QWindow* window);

}  // namespace vcl::qt
