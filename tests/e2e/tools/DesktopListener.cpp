// desktop-listener DESKTOP-DISPLAY: the program's desktop on DESKTOP-DISPLAY, as the recorder uses it when
// the server's clock cannot pace the recording (the display refuses the clock's connection). It
// listens and reads the left button; a button is pressed and released through XTest on
// $DISPLAY, and the server has made the raw events (the hands' connection waits for an
// answer after them) before the desktop stops listening. It listens again at once and reads the
// left button, then presses it once more and reads it again: prints "left button after listening
// again: N, after a press then: M" (the key states) and exits 0; 2 when
// the desktop cannot open, 5 when the clock paces it after all.
#include "input/Input.h"
#include "input/PlatformDesktop.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void PressAndReleaseButton(xcb_connection_t* hands)
{
    xcb_test_fake_input(hands, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(hands, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // The server makes the input's events before it reads the next request.
    std::free(xcb_get_input_focus_reply(hands, xcb_get_input_focus(hands), nullptr));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    xcb_connection_t* hands = xcb_connect(nullptr, nullptr);
    if (argc > 1)
        setenv("DISPLAY", argv[1], 1);
    std::string why;
    std::unique_ptr<input::Desktop> desktop = input::OpenPlatformDesktop(why);
    if (!desktop || xcb_connection_has_error(hands)) {
        std::fprintf(stderr, "desktop-listener: %s\n", why.c_str());
        return 2;
    }
    if (desktop->Clock())
        return 5;
    desktop->SetListening(true);
    desktop->KeyState(input::VK_LBUTTON);
    PressAndReleaseButton(hands);
    desktop->SetListening(false);
    desktop->SetListening(true);
    const int again = desktop->KeyState(input::VK_LBUTTON);
    PressAndReleaseButton(hands);
    std::printf("left button after listening again: %d, after a press then: %d\n", again, desktop->KeyState(input::VK_LBUTTON));
    desktop->SetListening(false);
    xcb_disconnect(hands);
    return 0;
}
