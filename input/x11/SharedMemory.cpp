#include "input/x11/SharedMemory.h"

#include <xcb/shm.h>

#include <cstdlib>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace input {

bool CarriesFileDescriptors(int socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    return address.ss_family == AF_UNIX;
}

bool DescriptorsReachServer(xcb_connection_t* connection)
{
    // A descriptor sent on a socket of another kind fails the write, and with it the connection.
    if (!CarriesFileDescriptors(xcb_get_file_descriptor(connection)))
        return false;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!shm || !shm->present)
        return true;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool passesDescriptors =
        version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    if (!passesDescriptors)
        return true;
    const int memory = ::memfd_create("mivoro-toy-probe", MFD_CLOEXEC);
    if (memory < 0 || ::ftruncate(memory, 4096) != 0) {
        if (memory >= 0)
            ::close(memory);
        // Nothing to send: the toolkit could make no segment of its own either.
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    // The connection takes the descriptor, and closes it once sent.
    xcb_generic_error_t* error = xcb_request_check(connection, xcb_shm_attach_fd_checked(connection, segment, memory, 1));
    const bool reached = !error && !xcb_connection_has_error(connection);
    std::free(error);
    if (reached)
        xcb_shm_detach(connection, segment);
    return reached;
}

void ChooseToolkitSharedMemory(bool descriptorsReachServer)
{
    // Qt asks only whether the variable is set, whatever its value.
    if (!descriptorsReachServer)
        setenv("QT_XCB_NO_MITSHM", "1", 0);
}

}  // namespace input
