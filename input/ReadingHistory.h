// The button states of the readings a recording's ticks were answered from, by the server's time
// of each, so that a raw press can be ordered against them. Where the X server's clock paces the
// recording, its readings and the raw press events come on two connections, and nothing orders
// the one against the other: a reading can reach the program first even though the press came
// before it on the server; in a burst of readings (a tick that blocked, a starved CPU) several
// can. Raw events carry the server's time, the same clock the readings are taken by.
#pragma once

#include <cstdint>
#include <deque>

namespace input {

class ReadingHistory {
public:
    // How long readings are kept, in the server's milliseconds: longer than any round trip the
    // readings are asked for ahead of.
    static constexpr uint32_t KeptMs = 5000;

    // A tick's handler was given the reading the server took at serverMs (X's 32-bit
    // milliseconds), with the left and right buttons down or not.
    void Given(uint32_t serverMs, bool leftDown, bool rightDown);
    // Whether a raw press of the left (or right) button at serverMs is news to the recorder: false
    // when a reading taken at or after it has been given with that button down, which the
    // recorder counted then; true when none has been given yet, or the first one given after it
    // found the button up again (a quick click between two readings, heard late).
    bool IsNews(uint32_t serverMs, bool left) const;
    // A new recording: nothing given before counts.
    void Clear() { given_.clear(); }

private:
    struct Reading {
        uint32_t serverMs;
        bool leftDown;
        bool rightDown;
    };
    std::deque<Reading> given_;
};

}  // namespace input
