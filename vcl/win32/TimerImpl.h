// What a timer is made of on Windows. Shared by the files of this folder, and by tests that look
// at the system's side of a timer.
#pragma once

#include "vcl/Timer.h"
#include "vcl/win32/PeriodicTick.h"

namespace vcl {

// The system's own timer (SetTimer) follows the system timer, 15.6 ms by default, and would pace
// recording and playback at 64 ticks a second; the tick of this folder keeps 10 ms, also inside
// message boxes and modal windows.
struct TTimer::Impl {
    explicit Impl(TTimer& timer) : tick([&timer] { timer.Tick(); }) {}
    win32::PeriodicTick tick;
};

}  // namespace vcl
