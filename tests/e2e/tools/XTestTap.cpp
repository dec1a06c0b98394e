// Sends input through XTest the way a very quick hand would: a press and its release in one
// request batch, so that both happen between two polls of any program.
//   xtest-tap button N      press and release pointer button N at once
//   xtest-tap key NAME      press and release the key with keysym NAME at once
//   xtest-tap keycode N     press and release the key with keycode N at once, whatever it types
//   xtest-tap click X Y [B] move to X, Y and press and release button B (1 unless given) there,
//                           all at once, so that nothing moving the pointer meanwhile can come in
//                           between
// Buttons are physical: under a left-handed pointer mapping button 3 acts as the left one.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    bool click = (argc == 4 || argc == 5) && std::strcmp(argv[1], "click") == 0;
    if (!click && (argc != 3 || (std::strcmp(argv[1], "button") != 0 && std::strcmp(argv[1], "key") != 0 &&
                                 std::strcmp(argv[1], "keycode") != 0))) {
        std::fprintf(stderr, "usage: xtest-tap button N | key NAME | keycode N | click X Y [B]\n");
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
