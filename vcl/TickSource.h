// Ticks a timer can take from elsewhere than a timer of the system: a clock that runs on its own
// and calls back on the program's thread at a fixed period (the display server's, for the
// recorder). A TTimer given one takes its ticks from it whenever its interval is that period.
#pragma once

#include <functional>

namespace vcl {

class TTickSource {
public:
    virtual ~TTickSource() = default;
    // Milliseconds between two ticks.
    virtual int Period() const = 0;
    // tick runs at every period from now until Stop.
    virtual void Start(std::function<void()> tick) = 0;
    virtual void Stop() = 0;
};

}  // namespace vcl
