// Windows has no session bus: screen readers read the program through UI Automation.
#include "app/SessionBus.h"

namespace app {

void PreventSessionBusLaunch() {}

}  // namespace app
