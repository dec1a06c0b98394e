#include "vcl/Timer.h"

#include "vcl/Exceptions.h"
#include "vcl/win32/TimerImpl.h"

namespace vcl {

TTimer::TTimer(TForm&)
    : impl_(new Impl(*this))
{
}

void TTimer::ImplDeleter::operator()(Impl* impl) const
{
    delete impl;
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
