// Watches what really happens to the pointer, for the end-to-end tests, as an independent X
// client: prints "move X Y" whenever the pointer has moved, and "press B X Y" / "release B X Y"
// for every button event, with root coordinates and a millisecond clock, one line each.
// Prints "ready" once it is listening.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <chrono>
#include <cstdio>

namespace {

long long Now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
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
    Window root = DefaultRootWindow(display);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISelectEvents(display, root, &mask, 1);
    XSync(display, False);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready\n");

    int lastX = -1;
    int lastY = -1;
    for (;;) {
        XEvent xevent;
        XNextEvent(display, &xevent);
        if (xevent.type != GenericEvent || xevent.xcookie.extension != opcode || !XGetEventData(display, &xevent.xcookie))
            continue;
        int type = xevent.xcookie.evtype;
        int button = static_cast<const XIRawEvent*>(xevent.xcookie.data)->detail;
        XFreeEventData(display, &xevent.xcookie);
        Window rootReturn;
        Window child;
        int x = 0;
        int y = 0;
        int winX = 0;
        int winY = 0;
        unsigned int buttons = 0;
        XQueryPointer(display, root, &rootReturn, &child, &x, &y, &winX, &winY, &buttons);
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
