// Tells what a window manager shows of the desktop (EWMH), one line each, for the end-to-end
// tests:
//   active WINDOW                     _NET_ACTIVE_WINDOW (0 when none)
//   stacking WINDOW...                _NET_CLIENT_LIST_STACKING, bottom to top
//   client WINDOW pid=N viewable=B transient-for=WINDOW skip-taskbar=B x=N y=N left=N right=N top=N bottom=N title=TEXT
// for every window in _NET_CLIENT_LIST: x and y are the client area's place on the root window,
// left to bottom its _NET_FRAME_EXTENTS. Windows are in hexadecimal. Fails when no window manager
// runs (no _NET_SUPPORTING_WM_CHECK on the root window).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

Display* display = nullptr;

// A property of 32-bit items (windows, atoms, cardinals); empty when the window lacks it.
std::vector<unsigned long> Items(Window window, const char* name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

std::string Title(Window window)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &actualType, &format, &count, &after, &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    char* name = nullptr;
    if (title.empty() && XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Windows may vanish while they are read: such errors are not this tool's to report.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

int main()
{
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wm-state: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    Window root = DefaultRootWindow(display);
    if (Items(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
        std::fprintf(stderr, "wm-state: no window manager\n");
        return 1;
    }
    std::vector<unsigned long> active = Items(root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    std::printf("active 0x%lx\n", active.empty() ? 0UL : active[0]);
    std::printf("stacking");
    for (unsigned long window : Items(root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        std::printf(" 0x%lx", window);
    std::printf("\n");

    const Atom skipTaskbar = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    for (unsigned long client : Items(root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, client, &attributes))
            continue;
        std::vector<unsigned long> pid = Items(client, "_NET_WM_PID", XA_CARDINAL);
        Window owner = None;
        XGetTransientForHint(display, client, &owner);
        bool skips = false;
        for (unsigned long state : Items(client, "_NET_WM_STATE", XA_ATOM))
            skips = skips || state == skipTaskbar;
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child);
        std::vector<unsigned long> extents = Items(client, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        extents.resize(4, 0);
        std::printf("client 0x%lx pid=%ld viewable=%d transient-for=0x%lx skip-taskbar=%d x=%d y=%d left=%lu right=%lu top=%lu "
                    "bottom=%lu title=%s\n",
                    client, pid.empty() ? -1L : static_cast<long>(pid[0]), attributes.map_state == IsViewable ? 1 : 0, owner,
                    skips ? 1 : 0, x, y, extents[0], extents[1], extents[2], extents[3], Title(client).c_str());
    }
    XCloseDisplay(display);
    return 0;
}
