// Holds an active grab of the pointer and the keyboard on the root window, as a program does
// while its menu is open or while a window manager moves a window: every pointer and key event
// then goes to this client alone. Prints "grabbed" once both grabs are held, and holds them until
// its standard input closes or it is ended.
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "grab-holder: cannot open display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    int pointer = XGrabPointer(display, root, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                               GrabModeAsync, None, None, CurrentTime);
    int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (pointer != GrabSuccess || keyboard != GrabSuccess) {
        std::fprintf(stderr, "grab-holder: the grab is refused (pointer %d, keyboard %d)\n", pointer, keyboard);
        return 1;
    }
    XSync(display, False);
    std::printf("grabbed\n");
    std::fflush(stdout);

    // Takes the grabbed events as they come, so that none piles up in the server.
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (poll(watched, 2, -1) < 0)
            return 1;
        if (watched[0].revents) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        if (watched[1].revents & (POLLHUP | POLLERR))
            return 1;
    }
    XCloseDisplay(display);
    return 0;
}
