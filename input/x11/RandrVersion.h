// The RandR version the X11 desktop needs, and what it loses on a server that has less. The
// primary monitor, whose top-left corner is (0, 0), is read with RandR's monitors, which came
// with 1.5; without them (0, 0) is the top-left corner of the whole screen.
#pragma once

#include <string>

namespace input {

// Whether a server with RandR (present) at the version it answered tells its monitors.
bool HasMonitors(bool present, int major, int minor);

// What the user loses on that server, in one line; empty when nothing.
std::string RandrShortfall(bool present, int major, int minor);

}  // namespace input
