// A display that answers late: a TCP proxy on 127.0.0.1 in front of an X server's unix socket,
// holding everything it passes on, in each direction, for the same number of milliseconds, as a
// remote display or a slow link would. Prints the display name to give clients, then serves
// until it is ended. Used by bench/run.sh and the end-to-end tests.
//   delay-proxy DELAY_MS SOCKET [REFUSE]
// SOCKET: the server's socket, such as /tmp/.X11-unix/X5. REFUSE: the number (from 1) of a
// connection to close as soon as it comes, as a server that refuses it would.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What one side sent, held until it is due on the other side.
struct Held {
    Clock::time_point due;
    std::string bytes;
};

// One direction of a connection.
struct Direction {
    int from = -1;
    int to = -1;
    std::deque<Held> held;
    bool ended = false;  // the sender has closed its side; pass that on once all is delivered
    bool shut = false;
};

struct Connection {
    Direction up;    // client to server
    Direction down;  // server to client
    bool Finished() const { return up.shut && down.shut && up.held.empty() && down.held.empty(); }
};

void NonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int ConnectToServer(const char* path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    NonBlocking(fd);
    return fd;
}

// A listening socket on 127.0.0.1 at the first free port of an X display (6000 + n).
int Listen(int& displayNumber)
{
    for (displayNumber = 100; displayNumber < 1000; ++displayNumber) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(6000 + displayNumber));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 16) == 0) {
            NonBlocking(fd);
            return fd;
        }
        close(fd);
    }
    return -1;
}

// Reads what has come from one side and holds it until it is due.
void Receive(Direction& direction, std::chrono::milliseconds delay)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(direction.from, buffer, sizeof buffer);
        if (got > 0) {
            direction.held.push_back({Clock::now() + delay, std::string(buffer, size_t(got))});
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            direction.ended = true;
        if (got < 0 && errno == EINTR)
            continue;
        return;
    }
}

// Passes on what is due; the other side's close once nothing is held.
void Deliver(Direction& direction)
{
    const auto now = Clock::now();
    while (!direction.held.empty() && direction.held.front().due <= now) {
        std::string& bytes = direction.held.front().bytes;
        ssize_t sent = write(direction.to, bytes.data(), bytes.size());
        if (sent < 0) {
            if (errno == EAGAIN || errno == EINTR)
                return;
            direction.held.clear();
            direction.ended = true;
            break;
        }
        bytes.erase(0, size_t(sent));
        if (!bytes.empty())
            return;
        direction.held.pop_front();
    }
    if (direction.ended && direction.held.empty() && !direction.shut) {
        shutdown(direction.to, SHUT_WR);
        direction.shut = true;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: delay-proxy DELAY_MS SOCKET [REFUSE]\n");
        return 2;
    }
    const std::chrono::milliseconds delay(std::atoi(argv[1]));
    const char* serverPath = argv[2];
    const int refuse = argc == 4 ? std::atoi(argv[3]) : 0;
    signal(SIGPIPE, SIG_IGN);

    int displayNumber = 0;
    const int listener = Listen(displayNumber);
    if (listener < 0) {
        std::fprintf(stderr, "delay-proxy: no free port from 6100 to 6999 on 127.0.0.1\n");
        return 1;
    }
    std::printf("127.0.0.1:%d\n", displayNumber);
    std::fflush(stdout);

    std::vector<std::unique_ptr<Connection>> connections;
    int accepted = 0;
    for (;;) {
        std::vector<pollfd> watched{{listener, POLLIN, 0}};
        auto timeout = std::chrono::milliseconds(-1);
        const auto now = Clock::now();
        for (auto& connection : connections) {
            for (Direction* direction : {&connection->up, &connection->down}) {
                if (!direction->ended)
                    watched.push_back({direction->from, POLLIN, 0});
                if (!direction->held.empty()) {
                    const auto wait = std::max(std::chrono::milliseconds(0),
                                               std::chrono::ceil<std::chrono::milliseconds>(direction->held.front().due - now));
                    timeout = timeout.count() < 0 ? wait : std::min(timeout, wait);
                    if (wait.count() == 0)
                        watched.push_back({direction->to, POLLOUT, 0});
                }
            }
        }
        if (poll(watched.data(), watched.size(), int(timeout.count())) < 0 && errno != EINTR)
            return 1;
        if (watched[0].revents & POLLIN) {
            for (;;) {
                const int client = accept(listener, nullptr, nullptr);
                if (client < 0)
                    break;
                if (++accepted == refuse) {
                    close(client);
                    continue;
                }
                const int server = ConnectToServer(serverPath);
                if (server < 0) {
                    close(client);
                    continue;
                }
                NonBlocking(client);
                int on = 1;
                setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                auto connection = std::make_unique<Connection>();
                connection->up.from = connection->down.to = client;
                connection->up.to = connection->down.from = server;
                connections.push_back(std::move(connection));
            }
        }
        for (auto& connection : connections) {
            Direction* directions[] = {&connection->up, &connection->down};
            for (Direction* direction : directions) {
                if (!direction->ended)
                    Receive(*direction, delay);
                Deliver(*direction);
            }
        }
        connections.erase(std::remove_if(connections.begin(), connections.end(),
                                         [](const std::unique_ptr<Connection>& connection) {
                                             if (!connection->Finished())
                                                 return false;
                                             close(connection->up.from);
                                             close(connection->up.to);
                                             return true;
                                         }),
                          connections.end());
    }
}
