// Asks a window to close the way a window manager's close box does: a WM_DELETE_WINDOW message
// of the WM_PROTOCOLS kind (ICCCM 4.2.8.1). Unlike `xdotool windowclose`, which destroys the
// window, this leaves the decision to the program.
//   wm-close WINDOW     WINDOW as a number, decimal or 0x-hexadecimal
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm-close WINDOW\n");
        return 2;
    }
    Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wm-close: cannot open display\n");
        return 1;
    }
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

    // A window manager sends the message only to a window that takes part in the protocol.
    Atom* taken = nullptr;
    int count = 0;
    bool takesPart = false;
    if (XGetWMProtocols(display, window, &taken, &count)) {
        for (int i = 0; i < count; ++i)
            takesPart = takesPart || taken[i] == deleteWindow;
        XFree(taken);
    }
    if (!takesPart) {
        std::fprintf(stderr, "wm-close: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
