// Sends input through XTest the way a very quick hand would: a press and its release in one
// request batch, so that both happen between two polls of any program.
//   xtest-tap button N      press and release pointer button N at once
//   xtest-tap key NAME      press and release the key with keysym NAME at once
//   xtest-tap click X Y     move to X, Y and press and release button 1 there, all at once, so
//                           that nothing moving the pointer meanwhile can come in between
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    bool click = argc == 4 && std::strcmp(argv[1], "click") == 0;
    if (!click && (argc != 3 || (std::strcmp(argv[1], "button") != 0 && std::strcmp(argv[1], "key") != 0))) {
        std::fprintf(stderr, "usage: xtest-tap button N | key NAME | click X Y\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xtest-tap: cannot open display\n");
        return 1;
    }
    if (click) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else if (std::strcmp(argv[1], "button") == 0) {
        unsigned int button = static_cast<unsigned int>(std::atoi(argv[2]));
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    } else {
        KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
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
