#include "input/x11/PressesOnScreen.h"

namespace input {

PressesOnScreen::Told PressesOnScreen::Read(bool onScreen, bool down, bool pressed)
{
    if (!onScreen) {
        heldElsewhere_ = heldElsewhere_ || down || pressed;
        return {};
    }
    // Still down with no press since: the press made on the other screen.
    if (heldElsewhere_ && down && !pressed)
        return {};
    heldElsewhere_ = false;
    return {down, pressed};
}

}  // namespace input
