// The desktop of the platform the program was built for; each platform has a file of its own.
#pragma once

#include "input/Input.h"

#include <memory>
#include <string>

namespace input {

// Called once at start-up, before the toolkit connects to the display: connects to the desktop
// and points the toolkit at the same one. On failure returns null and a one-line reason.
std::unique_ptr<Desktop> OpenPlatformDesktop(std::string& error);

}  // namespace input
