#include "vcl/Timer.h"

#include "vcl/Application.h"
#include "vcl/Exceptions.h"

#include <algorithm>

namespace vcl {

TTimer::TTimer(QObject* owner)
    : timer_(new QTimer(owner))
{
    // The pace of playback is the pace of the ticks, so they must not drift.
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        RunGuarded([this] {
            if (OnTimer)
                OnTimer(this);
        });
    });
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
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
        timer_->stop();
    enabled_ = enabled;
}

void TTimer::Start()
{
    timer_->start(std::max(interval_, MinimumInterval));
    if (timer_->timerId() <= 0) {
        timer_->stop();
        throw EOutOfResources::NoTimers();
    }
}

}  // namespace vcl
