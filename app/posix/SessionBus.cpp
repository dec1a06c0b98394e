// Without DBUS_SESSION_BUS_ADDRESS, libdbus looks for the user's bus in the runtime folder and,
// when there is none, starts a bus daemon for the X display (dbus-launch --autolaunch, with
// Debian's dbus-x11) the first time Qt asks whether a screen reader listens. That daemon
// outlives the program. An address libdbus cannot use keeps it from starting one: with no bus
// there is no screen reader to serve.
#include "app/SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

namespace app {

void PreventSessionBusLaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace app
