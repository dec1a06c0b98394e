// Qt's X11 platform shares its windows' images with the X server through MIT-SHM. From version
// 1.2 of that extension on, the server hands out each segment as a file descriptor passed over
// the connection, and only a unix-domain socket can carry one: over TCP, ssh's X11 forwarding
// or a proxy, the reply arrives without it and the toolkit waits for it forever at its first
// paint. (ssh forwards to the server's unix socket, so the server believes its client local and
// offers the descriptors all the same.)
#pragma once

namespace input {

// Whether the connection on this socket can carry file descriptors.
bool CarriesFileDescriptors(int socket);

// Before the toolkit connects: keeps it from shared memory unless the display's connection, on
// that socket, carries file descriptors. A QT_XCB_NO_MITSHM the user has set stays as it is.
void ChooseToolkitSharedMemory(int displaySocket);

}  // namespace input
