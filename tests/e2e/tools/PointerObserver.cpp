// Watches what really happens to the pointer, for the end-to-end tests, as an independent X
// client: prints "move X Y" whenever the pointer has moved, and "press B X Y" / "release B X Y"
// for every button event, with root coordinates and a millisecond clock, one line each.
// Prints "ready" once it is listening.
//
// Each event is told where it happened, not where the pointer is by the time the observer reads
// it: a motion made through XTest carries its place in its raw values (the tests' tools, and the
// program's playback, move the pointer to absolute places), and a button event happens where the
// motion before it left the pointer. Only for other devices is the pointer read with a query.
// (Warps, such as xdotool mousemove, make no raw event: they are seen only as the place of the
// next event from another device.)
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

long long Now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The devices through which XTest sends its input.
std::set<int> XTestDevices(Display* display)
{
    std::set<int> devices;
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (std::strstr(info[i].name, "XTEST"))
            devices.insert(info[i].deviceid);
    }
    XIFreeDeviceInfo(info);
    return devices;
}

bool AxesXY(const XIRawEvent& raw, double& x, double& y)
{
    if (raw.valuators.mask_len < 1 || !XIMaskIsSet(raw.valuators.mask, 0) || !XIMaskIsSet(raw.valuators.mask, 1))
        return false;
    x = raw.raw_values[0];
    y = raw.raw_values[1];
    return true;
}

}  // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pointer-observer: cannot open display\n");
        return 1;
    }
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        std::fprintf(stderr, "pointer-observer: no XInput extension\n");
        return 1;
    }
    int major = 2;
    int minor = 2;
    XIQueryVersion(display, &major, &minor);
    Window root = DefaultRootWindow(display);
    const std::set<int> xtest = XTestDevices(display);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISelectEvents(display, root, &mask, 1);
    XSync(display, False);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready\n");

    auto query = [&](int& x, int& y) {
        Window rootReturn;
        Window child;
        int winX = 0;
        int winY = 0;
        unsigned int buttons = 0;
        XQueryPointer(display, root, &rootReturn, &child, &x, &y, &winX, &winY, &buttons);
    };
    int x = 0;
    int y = 0;
    query(x, y);
    int lastX = x;
    int lastY = y;
    for (;;) {
        XEvent xevent;
        XNextEvent(display, &xevent);
        if (xevent.type != GenericEvent || xevent.xcookie.extension != opcode || !XGetEventData(display, &xevent.xcookie))
            continue;
        const auto& raw = *static_cast<const XIRawEvent*>(xevent.xcookie.data);
        const int type = raw.evtype;
        const int button = raw.detail;
        double placeX = 0;
        double placeY = 0;
        if (!xtest.count(raw.sourceid))
            query(x, y);
        else if (type == XI_RawMotion && AxesXY(raw, placeX, placeY)) {
            x = static_cast<int>(placeX);
            y = static_cast<int>(placeY);
        }
        XFreeEventData(display, &xevent.xcookie);
        if (x != lastX || y != lastY)
            std::printf("%lld move %d %d\n", Now(), x, y);
        lastX = x;
        lastY = y;
        if (type == XI_RawButtonPress)
            std::printf("%lld press %d %d %d\n", Now(), button, x, y);
        else if (type == XI_RawButtonRelease)
            std::printf("%lld release %d %d %d\n", Now(), button, x, y);
    }
}
