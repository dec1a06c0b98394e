#include "vcl/Timer.h"

#include "vcl/Exceptions.h"
#include "vcl/win32/PeriodicTick.h"

namespace vcl {

// The system's own timer (SetTimer) follows the system timer, 15.6 ms by default, and would pace
// recording and playback at 64 ticks a second; the tick of this folder keeps 10 ms, also inside
// message boxes and modal windows.
struct TTimer::Impl {
    explicit Impl(TTimer& timer) : tick([&timer] { timer.Tick(); }) {}
    win32::PeriodicTick tick;
};

TTimer::TTimer(TForm&)
    : impl_(std::make_unique<Impl>(*this))
{
}

TTimer::~TTimer()
{
    if (sourceRunning_)
        source_->Stop();
}

void TTimer::StartSystemTimer(int milliseconds)
{
    if (!impl_->tick.Start(static_cast<unsigned>(milliseconds)))
        throw EOutOfResources::NoTimers();
}

void TTimer::StopSystemTimer()
{
    impl_->tick.Stop();
}

}  // namespace vcl
