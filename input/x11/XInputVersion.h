// The XInput 2 version the X11 desktop announces, and what it loses on a server that has less.
// The server sends raw events to a client of 2.0 only while no other client holds a grab; from
// 2.1 on they arrive whatever the grab state, so a press made while a menu is open, during a
// drag or while a window is being moved is still seen.
#pragma once

#include <string>

namespace input {

constexpr int AnnouncedXInputMajor = 2;
constexpr int AnnouncedXInputMinor = 2;

// Whether the version the server answered sends raw events during other programs' grabs.
bool RawEventsDuringGrabs(int major, int minor);

// What the user loses with the version the server answered, in one line; empty when nothing.
std::string XInputShortfall(int major, int minor);

}  // namespace input
