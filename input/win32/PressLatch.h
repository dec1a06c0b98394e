// What Raw Input tells of the left and right buttons and of K, kept as GetAsyncKeyState keeps its
// bits, but for this program alone: a press stays seen until the program's own next query of that
// key, whichever other program polls the key in between. Buttons are physical ones, as user32's
// VK_LBUTTON and MOUSEEVENTF_LEFTDOWN are: Raw Input names the button on the left of the mouse
// whatever the swap of the buttons makes of it. K is virtual key 0x4B, as the keyboard layout
// makes it, which is what GetAsyncKeyState(0x4B) reads too.
#pragma once

#include "input/KeyStateTable.h"

#include <cstdint>

namespace input {

class PressLatch {
public:
    // Forgets every press: nothing pressed before listening counts.
    void Clear();
    // A RAWMOUSE's usButtonFlags.
    void TakeMouse(uint16_t buttonFlags);
    // A RAWKEYBOARD's VKey and Flags.
    void TakeKeyboard(uint16_t virtualKey, uint16_t flags);
    // KEY_PRESSED_SINCE when a press came since the previous answer for that key, KEY_DOWN_NOW
    // when the system's state says the key is down now (downNow), as GetAsyncKeyState's two bits
    // mean: a key or button held since before the program listened is down, as on X11, and a
    // release that never came (made where the program could not hear it) ends with the system's
    // state. A press counted by its "down now" and again by its input a tick later is one press to
    // the recorder, whose held flag drops only when a look finds the key up.
    uint16_t Answer(int virtualKey, bool downNow);

private:
    KeyStateTable keys_;
};

}  // namespace input
