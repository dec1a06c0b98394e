#include "input/x11/Connection.h"

#include "input/x11/RandrVersion.h"
#include "input/x11/SharedMemory.h"
#include "input/x11/XInputVersion.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xlib-xcb.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <xcb/randr.h>
#include <xcb/sync.h>
#include <xcb/xinput.h>

#include <cstdio>
#include <cstdlib>

namespace input {
namespace {

int OnIOError(Display*)
{
    LostServer();
}

int WatchedSocket = -1;
void (*DrainConnection)() = nullptr;
QtMessageHandler ToolkitHandler = nullptr;

// The toolkit's connection can be the first to find the server gone (at start-up, or through a
// proxy that drops it), and would say so in words of its own, twice, before it exits.
void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        LostServer();
    if (ToolkitHandler)
        ToolkitHandler(type, context, message);
}

void WatchWhenTheLoopExists()
{
    if (!DrainConnection)
        return;
    ToolkitHandler = qInstallMessageHandler(OnToolkitMessage);
    // The toolkit installs its own handler for Xlib's fatal errors as it connects; ours goes
    // back in once it has.
    QTimer::singleShot(0, [] { XSetIOErrorHandler(OnIOError); });
    auto* notifier = new QSocketNotifier(WatchedSocket, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        if (DrainConnection)
            DrainConnection();
    });
}

bool HasXInput2(Display* display, Connection& opened, std::string& error)
{
    int eventBase = 0;
    int errorBase = 0;
    // The server answers with the highest version it has, up to the one announced.
    int major = AnnouncedXInputMajor;
    int minor = AnnouncedXInputMinor;
    if (!XQueryExtension(display, "XInputExtension", &opened.xiOpcode, &eventBase, &errorBase) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        error = "needs the XInput 2 extension of the X server";
        return false;
    }
    const std::string shortfall = XInputShortfall(major, minor);
    if (!shortfall.empty())
        std::fprintf(stderr, "mivoro-toy: %s\n", shortfall.c_str());
    opened.rawEventsDuringGrabs = RawEventsDuringGrabs(major, minor);
    return true;
}

bool HasXTest(Display* display, std::string& error)
{
    int event = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display, &event, &errorBase, &major, &minor))
        return true;
    error = "needs the XTEST extension of the X server";
    return false;
}

int MonitorsEventBase(Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    const bool randr = XRRQueryExtension(display, &eventBase, &errorBase);
    // The library announces the version it was built for; the server answers with the highest
    // it has up to that one.
    int major = 0;
    int minor = 0;
    if (!randr || !XRRQueryVersion(display, &major, &minor))
        major = minor = 0;
    if (HasMonitors(randr, major, minor))
        return eventBase;
    std::fprintf(stderr, "mivoro-toy: %s\n", RandrShortfall(randr, major, minor).c_str());
    return 0;
}

}  // namespace

void LostServer()
{
    std::fprintf(stderr, "mivoro-toy: lost the connection to the X server\n");
    // Without a core: the server is gone, not the program broken.
    std::_Exit(1);
}

Connection OpenConnection(std::string& error)
{
    const char* name = std::getenv("DISPLAY");
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = std::string("needs an X11 display, and cannot open ") + name;
        return {};
    }
    // Asked together: on a far display each question on its own would take a round trip.
    for (xcb_extension_t* extension : {&xcb_input_id, &xcb_randr_id, &xcb_sync_id})
        xcb_prefetch_extension_data(XGetXCBConnection(display), extension);
    // The toolkit connects the same way as this connection did, after it.
    ChooseToolkitSharedMemory(DescriptorsReachServer(XGetXCBConnection(display)));
    XSetEventQueueOwner(display, XCBOwnsEventQueue);
    Connection opened;
    if (!HasXInput2(display, opened, error) || !HasXTest(display, error)) {
        XCloseDisplay(display);
        return {};
    }
    opened.randrEventBase = MonitorsEventBase(display);
    XSetIOErrorHandler(OnIOError);
    opened.display = display;
    return opened;
}

void WatchConnection(int socket, void (*drain)())
{
    WatchedSocket = socket;
    DrainConnection = drain;
}

Q_COREAPP_STARTUP_FUNCTION(WatchWhenTheLoopExists)

}  // namespace input
