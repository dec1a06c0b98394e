#include "vcl/TaskbarButton.h"

namespace vcl {

// Windows shows no taskbar button for an owned window.
void KeepOffTaskbar(QWindow*) {}

}  // namespace vcl
