// Sends input through XTest the way a very quick hand would: a press and its release in one
// request batch, so that both happen between two polls of any program.
//   xtest-tap button N      press and release pointer button N at once
//   xtest-tap key NAME      press and release the key with keysym NAME at once
//   xtest-tap keycode N     press and release the key with keycode N at once, whatever it types
//   xtest-tap click X Y [B] move to X, Y and press and release button B (1 unless given) there,
//                           all at once, so that nothing moving the pointer meanwhile can come in
//                           between
//   xtest-tap burst STEP...  all the steps at once, in one request batch; a step is move:X,Y,
//                           click:B (press and release button B), key:NAME (press and release)
//   xtest-tap walk X Y N MS  moves the pointer N pixels to the right of X, Y, one pixel every MS
//                           milliseconds, each move flushed on its own; prints the longest time
//                           it took between two moves
// Buttons are physical: under a left-handed pointer mapping button 3 acts as the left one.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool TapKey(Display* display, const char* name)
{
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(name));
    if (key == 0) {
        std::fprintf(stderr, "xtest-tap: no key %s\n", name);
        return false;
    }
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    return true;
}

bool BurstStep(Display* display, const char* step)
{
    int x = 0;
    int y = 0;
    unsigned int button = 0;
    if (std::sscanf(step, "move:%d,%d", &x, &y) == 2) {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        return true;
    }
    if (std::sscanf(step, "click:%u", &button) == 1) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        return true;
    }
    if (std::strncmp(step, "key:", 4) == 0)
        return TapKey(display, step + 4);
    std::fprintf(stderr, "xtest-tap: no such step %s\n", step);
    return false;
}

long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Prints the longest time between two of its moves, in milliseconds: on a busy machine the walk
// itself can stand still a while.
void Walk(Display* display, int x, int y, int pixels, int everyMs)
{
    const timespec pause{everyMs / 1000, long(everyMs % 1000) * 1000000L};
    long long last = NowMs();
    long long longest = 0;
    for (int i = 1; i <= pixels; ++i) {
        XTestFakeMotionEvent(display, -1, x + i, y, CurrentTime);
        XFlush(display);
        const long long now = NowMs();
        if (i > 1 && now - last > longest)
            longest = now - last;
        last = now;
        nanosleep(&pause, nullptr);
    }
    std::printf("%lld\n", longest);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && (std::strcmp(argv[1], "burst") == 0 || (std::strcmp(argv[1], "walk") == 0 && argc == 6))) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "xtest-tap: cannot open display\n");
            return 1;
        }
        bool done = true;
        if (std::strcmp(argv[1], "walk") == 0) {
            Walk(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        } else {
            for (int i = 2; i < argc && done; ++i)
                done = BurstStep(display, argv[i]);
        }
        XSync(display, False);
        XCloseDisplay(display);
        return done ? 0 : 1;
    }
    bool click = (argc == 4 || argc == 5) && std::strcmp(argv[1], "click") == 0;
    if (!click && (argc != 3 || (std::strcmp(argv[1], "button") != 0 && std::strcmp(argv[1], "key") != 0 &&
                                 std::strcmp(argv[1], "keycode") != 0))) {
        std::fprintf(stderr, "usage: xtest-tap button N | key NAME | keycode N | click X Y [B] | burst STEP... | walk X Y N MS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xtest-tap: cannot open display\n");
        return 1;
    }
    if (click) {
        const unsigned int button = argc == 5 ? static_cast<unsigned int>(std::atoi(argv[4])) : 1;
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    } else if (std::strcmp(argv[1], "button") == 0) {
        unsigned int button = static_cast<unsigned int>(std::atoi(argv[2]));
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    } else {
        KeyCode key = std::strcmp(argv[1], "keycode") == 0 ? static_cast<KeyCode>(std::atoi(argv[2]))
                                                            : XKeysymToKeycode(display, XStringToKeysym(argv[2]));
        if (key == 0) {
            std::fprintf(stderr, "xtest-tap: no key %s\n", argv[2]);
            return 1;
        }
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
