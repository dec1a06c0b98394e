// Qt's X11 platform shares its windows' images with the X server through MIT-SHM. From version
// 1.2 of that extension on, the server hands out each segment as a file descriptor passed over
// the connection. Whether descriptors get through is a matter of the whole way to the server,
// not of the program's own socket: over TCP none can be sent, and a proxy in front of the
// server's unix socket (socat, a container's bridge; ssh's X11 forwarding ends at one too) passes
// the bytes on and drops the descriptors, while the server, reached through its unix socket,
// believes its client local and offers them all the same. Without the descriptor the toolkit
// waits for it forever at its first paint.
#pragma once

#include <xcb/xcb.h>

namespace input {

// Whether the connection on this socket can carry file descriptors at all: a unix-domain one.
bool CarriesFileDescriptors(int socket);

// Whether file descriptors sent on the connection reach the X server, found out by sending one:
// MIT-SHM 1.2 attaches a segment given as a descriptor, and fails when the request comes without
// it. True where the server has no such MIT-SHM, which then asks for no descriptors either.
bool DescriptorsReachServer(xcb_connection_t* connection);

// Before the toolkit connects: keeps it from shared memory unless descriptors reach the server
// on the way the toolkit's connection takes too. A QT_XCB_NO_MITSHM the user has set stays as it
// is.
void ChooseToolkitSharedMemory(bool descriptorsReachServer);

}  // namespace input
