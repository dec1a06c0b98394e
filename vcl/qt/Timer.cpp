#include "vcl/Timer.h"

#include "vcl/Exceptions.h"
#include "vcl/qt/Widgets.h"

#include <QTimer>

namespace vcl {

struct TTimer::Impl {
    QTimer timer;
};

TTimer::TTimer(TForm&)
    : impl_(new Impl)
{
    // The pace of playback is the pace of the ticks, so they must not drift.
    impl_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] { Tick(); });
}

void TTimer::ImplDeleter::operator()(Impl* impl) const
{
    delete impl;
}

void TTimer::StartSystemTimer(int milliseconds)
{
    impl_->timer.start(milliseconds);
    if (impl_->timer.timerId() <= 0) {
        impl_->timer.stop();
        throw EOutOfResources::NoTimers();
    }
}

void TTimer::StopSystemTimer()
{
    impl_->timer.stop();
}

}  // namespace vcl

namespace vcl::qt {

QTimer* TimerOf(const TTimer& timer)
{
    return &timer.Platform().timer;
}

}  // namespace vcl::qt
