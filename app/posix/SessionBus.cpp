// Without DBUS_SESSION_BUS_ADDRESS, libdbus looks for the user's bus in the runtime folder and,
// when there is none, starts a bus daemon for the X display (dbus-launch --autolaunch, with
// Debian's dbus-x11) the first time Qt asks whether a screen reader listens. That daemon
// outlives the program. An address libdbus cannot use keeps it from starting one: with no bus
// there is no screen reader to serve.
#include "app/SessionBus.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace app {

void PreventSessionBusLaunch()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace app
