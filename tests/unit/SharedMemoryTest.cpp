// Whether the toolkit may ask the X server for shared memory: only a unix-domain socket can carry
// the segment's file descriptor at all (whether one gets through a proxy is found out on a real
// server, in the end-to-end tests), and a user's own setting stays.
#include "input/x11/SharedMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* Variable = "QT_XCB_NO_MITSHM";

// One end of a connection of each kind a display can be reached over.
enum class Kind { LocalSocket, AbstractSocket, Tcp, Closed };

// A connected socket of that kind (the client's end), kept open with its peer for the test.
class Connection {
public:
    explicit Connection(Kind kind)
    {
        switch (kind) {
        case Kind::LocalSocket: Pair(); break;
        case Kind::AbstractSocket: Abstract(); break;
        case Kind::Tcp: Tcp(); break;
        case Kind::Closed:
            client_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ::close(client_);  // a number that names no socket any more
            owned_ = false;
            break;
        }
    }
    ~Connection()
    {
        for (int fd : {accepted_, listener_, peer_})
            if (fd >= 0)
                ::close(fd);
        if (client_ >= 0 && owned_)
            ::close(client_);
    }
    int Client() const { return client_; }

private:
    void Pair()
    {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        client_ = pair[0];
        peer_ = pair[1];
    }
    // As Xlib reaches a local server first: a unix socket in the abstract namespace.
    void Abstract()
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "mivoro-test-display-" + std::to_string(::getpid());
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        ASSERT_EQ(::listen(listener_, 1), 0);
        client_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(client_, reinterpret_cast<sockaddr*>(&address), length), 0);
        accepted_ = ::accept(listener_, nullptr, nullptr);
    }
    // As DISPLAY=localhost:10 (ssh -X) or a proxy on another host is reached.
    void Tcp()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ASSERT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        ASSERT_EQ(::listen(listener_, 1), 0);
        client_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        accepted_ = ::accept(listener_, nullptr, nullptr);
    }

    int client_ = -1;
    int peer_ = -1;
    int listener_ = -1;
    int accepted_ = -1;
    bool owned_ = true;
};

struct SharedMemoryCase {
    const char* name;
    Kind kind;
    std::optional<std::string> userSetting;  // QT_XCB_NO_MITSHM before the program starts
    bool carries;
    std::optional<std::string> afterwards;  // what the toolkit is given
};

const SharedMemoryCase Cases[] = {
    {"LocalSocket", Kind::LocalSocket, std::nullopt, true, std::nullopt},
    {"AbstractSocket", Kind::AbstractSocket, std::nullopt, true, std::nullopt},
    {"Tcp", Kind::Tcp, std::nullopt, false, "1"},
    {"NoSocketAtAll", Kind::Closed, std::nullopt, false, "1"},
    {"TcpWithTheUsersSetting", Kind::Tcp, "0", false, "0"},
    {"LocalSocketWithTheUsersSetting", Kind::LocalSocket, "1", true, "1"},
};

class SharedMemoryChoice : public testing::TestWithParam<SharedMemoryCase> {
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv(Variable))
            saved_ = value;
        Set(GetParam().userSetting);
    }
    void TearDown() override { Set(saved_); }

    static void Set(const std::optional<std::string>& value)
    {
        if (value)
            setenv(Variable, value->c_str(), 1);
        else
            unsetenv(Variable);
    }
    static std::optional<std::string> Current()
    {
        const char* value = std::getenv(Variable);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

private:
    std::optional<std::string> saved_;
};

TEST_P(SharedMemoryChoice, FollowsWhatTheConnectionCanCarry)
{
    const SharedMemoryCase& c = GetParam();
    Connection connection(c.kind);
    EXPECT_EQ(input::CarriesFileDescriptors(connection.Client()), c.carries);
    input::ChooseToolkitSharedMemory(input::CarriesFileDescriptors(connection.Client()));
    EXPECT_EQ(Current(), c.afterwards);
}

INSTANTIATE_TEST_SUITE_P(Connections, SharedMemoryChoice, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<SharedMemoryCase>& info) { return std::string(info.param.name); });

}  // namespace
