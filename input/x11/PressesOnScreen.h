// Which presses of a button are presses on the program's screen. On a display of several X
// screens the pointer can be on another one, where the program reads no position: a press made
// there is not a press on the program's screen, nor is the button held from it, until it has
// been released. A press belongs to the first reading after it, and is told where that reading
// found the pointer.
#pragma once

namespace input {

class PressesOnScreen {
public:
    struct Told {
        bool down = false;
        bool pressed = false;  // pressed since the reading before
        bool operator==(const Told& other) const { return down == other.down && pressed == other.pressed; }
    };
    // A reading: the pointer on the program's screen or not, the button down or not, and whether
    // it was pressed since the reading before. Gives what the program is told of the button.
    Told Read(bool onScreen, bool down, bool pressed);

private:
    bool heldElsewhere_ = false;
};

}  // namespace input
