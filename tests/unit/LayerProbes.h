// What a test of the component layer's contract needs from the platform beneath it: the user's
// own click, and a look at the system's timer behind a TTimer. One implementation per platform:
// QtLayerProbes.cpp here, tests/win32/LayerProbes.cpp for the Win32 layer.
#pragma once

#include <cstdint>

namespace vcl {
class TButton;
class TTimer;
}  // namespace vcl

namespace probe {

// Clicks the button as the user does, through the system's own handling of a click (which a
// disabled button ignores), and returns once the click has been handled.
void UserClick(vcl::TButton& button);

// Whether the system's timer behind timer runs, at which period in milliseconds (0 when it does
// not), and which start of it runs: another number after every restart.
bool SystemTimerRunning(const vcl::TTimer& timer);
int SystemTimerPeriod(const vcl::TTimer& timer);
std::uintptr_t SystemTimerStart(const vcl::TTimer& timer);

// While it lives, the system has no timer to give timer.
class SystemTimerRefused {
public:
    explicit SystemTimerRefused(vcl::TTimer& timer);
    ~SystemTimerRefused();
    SystemTimerRefused(const SystemTimerRefused&) = delete;
    SystemTimerRefused& operator=(const SystemTimerRefused&) = delete;

private:
    void* restore_ = nullptr;
};

}  // namespace probe
