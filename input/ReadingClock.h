// A clock of the desktop's own that can pace the recorder in place of a timer: at every tick it
// runs the tick on the program's thread, and the questions of the handler that tick runs are
// answered from a reading of the pointer and buttons taken at that tick.
#pragma once

#include <functional>

namespace input {

class ReadingClock {
public:
    static constexpr int Period = 10;  // milliseconds

    virtual ~ReadingClock() = default;
    // Starts a new grid of ticks from now; readings of an earlier start are never given.
    virtual void Start(std::function<void()> tick) = 0;
    // No tick comes after this; readings still on their way are dropped.
    virtual void Stop() = 0;
};

}  // namespace input
