#include "input/x11/RandrVersion.h"

namespace input {

bool HasMonitors(bool present, int major, int minor)
{
    return present && (major > 1 || (major == 1 && minor >= 5));
}

std::string RandrShortfall(bool present, int major, int minor)
{
    if (HasMonitors(present, major, minor))
        return {};
    const std::string has = present ? "has RandR " + std::to_string(major) + "." + std::to_string(minor) + " only"
                                    : "has no RandR extension";
    return "the X server " + has +
           ": positions count from the top-left corner of the whole screen, not of the primary monitor, so a monitor"
           " left of or above the primary one gives no negative positions";
}

}  // namespace input
