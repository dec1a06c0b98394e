// Where the recorder's timer "cas" takes its ticks from: the desktop's own clock where it has one
// (the X server's, input/x11/ServerClock.h), so that each tick comes with its reading; otherwise
// the system's timer.
#pragma once

#include "vcl/TickSource.h"

#include <memory>

namespace app {

// The installed desktop's clock as a source of ticks; null when the desktop has none.
std::unique_ptr<vcl::TTickSource> DesktopClockTicks();

}  // namespace app
