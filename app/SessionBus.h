// The desktop's session bus, through which a screen reader reads the program (Qt joins it when
// one listens).
#pragma once

namespace app {

// Before the toolkit starts: where the session has no bus, nothing the program uses starts one.
void PreventSessionBusLaunch();

}  // namespace app
