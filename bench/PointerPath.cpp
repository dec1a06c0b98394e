// Moves the pointer along a row, one pixel to the right every PERIOD milliseconds, through XTest
// so that the moves are real input (raw motion that an observer sees), as a steady hand would.
//   pointer-path X Y COUNT PERIOD
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: pointer-path X Y COUNT PERIOD\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    const auto period = std::chrono::milliseconds(std::atoi(argv[4]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pointer-path: cannot open display\n");
        return 1;
    }
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        XTestFakeMotionEvent(display, -1, x + i, y, CurrentTime);
        XFlush(display);
        next += period;
        std::this_thread::sleep_until(next);
    }
    XCloseDisplay(display);
    return 0;
}
