// Raw presses ordered against the readings a recording's ticks are answered from, by the server's
// time. Where the X server's clock paces the recording, its readings and the raw press events
// come on two connections, and nothing orders the one against the other: a reading taken after a
// press can reach the program before the press does, and readings taken before a press can reach
// it after (a burst, after a tick that blocked or a starved CPU). Raw events carry the server's
// time, the same clock the readings are taken by: a press belongs to the first reading taken at
// or after it.
#pragma once

#include <cstdint>
#include <deque>

namespace input {

class ReadingHistory {
public:
    // How long readings are kept, in the server's milliseconds: longer than any round trip the
    // readings are asked for ahead of.
    static constexpr uint32_t KeptMs = 5000;

    enum class Press {
        News,     // tell the recorder now: the reading it belongs to, given already, found it up
        Counted,  // the reading it belongs to found the button down, and the recorder saw that
        Waiting,  // no reading taken after it has been given yet: it is told with the first one
    };
    // A raw press of the left (or right) button at serverMs (X's 32-bit milliseconds).
    Press Pressed(uint32_t serverMs, bool left);

    struct Presses {
        bool left = false;
        bool right = false;
    };
    // A tick's handler is given the reading the server took at serverMs, with the buttons down or
    // not: gives the waiting presses that belong to it.
    Presses Given(uint32_t serverMs, bool leftDown, bool rightDown);
    // A reading not ordered by the server's clock (one that came on the presses' own connection,
    // after all of them): gives every waiting press.
    Presses TakeWaiting();
    // A new recording: nothing given or waiting before counts.
    void Clear();

private:
    struct Reading {
        uint32_t serverMs;
        bool leftDown;
        bool rightDown;
    };
    struct Waiting {
        uint32_t serverMs;
        bool left;
    };
    std::deque<Reading> given_;
    std::deque<Waiting> waiting_;
};

}  // namespace input
