// Every handler of the program asks the desktop through one reading of it: the component layer
// runs each handler inside the input layer's handler scope.
#pragma once

namespace app {

// Called once at start-up, before any handler runs.
void OpenHandlerScopes();

}  // namespace app
