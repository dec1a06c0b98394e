#include "input/x11/XInputVersion.h"

namespace input {

bool RawEventsDuringGrabs(int major, int minor)
{
    return major > 2 || (major == 2 && minor >= 1);
}

std::string XInputShortfall(int major, int minor)
{
    if (RawEventsDuringGrabs(major, minor))
        return {};
    return "the X server has XInput " + std::to_string(major) + "." + std::to_string(minor) +
           " only: while another program holds a grab (an open menu, a drag), a click or a tap of K"
           " that begins and ends between two ticks is not recorded";
}

}  // namespace input
