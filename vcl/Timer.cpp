#include "vcl/Timer.h"

#include "vcl/Application.h"

#include <algorithm>

namespace vcl {

TTimer::~TTimer()
{
    if (sourceRunning_)
        source_->Stop();
}

void TTimer::Tick()
{
    RunGuarded([this] {
        if (OnTimer)
            OnTimer(this);
    });
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
    if (enabled_)
        Start();
}

void TTimer::SetTickSource(std::unique_ptr<TTickSource> source)
{
    Stop();
    source_ = std::move(source);
    if (enabled_)
        Start();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    if (enabled)
        Start();
    else
        Stop();
    enabled_ = enabled;
}

void TTimer::Start()
{
    Stop();
    const int interval = std::max(interval_, MinimumInterval);
    if (source_ && source_->Period() == interval) {
        sourceRunning_ = true;
        source_->Start([this] { Tick(); });
        return;
    }
    StartSystemTimer(interval);
}

void TTimer::Stop()
{
    if (sourceRunning_) {
        sourceRunning_ = false;
        source_->Stop();
    }
    StopSystemTimer();
}

}  // namespace vcl
