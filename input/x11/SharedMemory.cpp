#include "input/x11/SharedMemory.h"

#include <cstdlib>

#include <sys/socket.h>

namespace input {

bool CarriesFileDescriptors(int socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    return address.ss_family == AF_UNIX;
}

void ChooseToolkitSharedMemory(int displaySocket)
{
    // Qt asks only whether the variable is set, whatever its value.
    if (!CarriesFileDescriptors(displaySocket))
        setenv("QT_XCB_NO_MITSHM", "1", 0);
}

}  // namespace input
