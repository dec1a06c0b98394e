#include "app/SessionBus.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Sets or removes a variable for the length of a test, and puts the caller's value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name)
        , saved_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt)
    {
        Set(value);
    }
    ~ScopedVariable() { Set(saved_); }

private:
    void Set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    const char* name_;
    std::optional<QByteArray> saved_;
};

// A listening socket at path, as a user's bus has in the runtime folder.
int Listen(const QByteArray& path)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray fitting = path.left(sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path, fitting.constData(), static_cast<size_t>(fitting.size()));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, 1) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

struct Session {
    const char* name;
    std::optional<QByteArray> address;  // DBUS_SESSION_BUS_ADDRESS
    enum { NoRuntimeFolder, EmptyRuntimeFolder, BusInRuntimeFolder, FileNamedBus } runtime;
    std::optional<QByteArray> afterwards;  // what libdbus is given
};

void PrintTo(const Session& session, std::ostream* out)
{
    *out << session.name;
}

class SessionBusCases : public testing::TestWithParam<Session> {};

// libdbus autolaunches a bus daemon only when it finds neither an address nor the user's bus.
TEST_P(SessionBusCases, OnlyASessionWithoutAnyBusIsKeptFromStartingOne)
{
    const Session& row = GetParam();
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray bus = QFile::encodeName(runtime.filePath("bus"));
    int listener = -1;
    if (row.runtime == Session::BusInRuntimeFolder) {
        listener = Listen(bus);
        ASSERT_GE(listener, 0);
    } else if (row.runtime == Session::FileNamedBus) {
        QFile file(runtime.filePath("bus"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", row.address);
    ScopedVariable folder("XDG_RUNTIME_DIR", row.runtime == Session::NoRuntimeFolder
                                                 ? std::nullopt
                                                 : std::optional<QByteArray>(QFile::encodeName(runtime.path())));

    app::PreventSessionBusLaunch();

    const std::optional<QByteArray> now =
        qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ? std::optional<QByteArray>(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
                                                              : std::nullopt;
    EXPECT_EQ(now, row.afterwards);
    if (listener >= 0)
        ::close(listener);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionBusCases,
    testing::Values(
        Session{"AddressGiven", QByteArray("unix:path=/run/user/1000/bus"), Session::EmptyRuntimeFolder,
                QByteArray("unix:path=/run/user/1000/bus")},
        Session{"AddressGivenNoRuntimeFolder", QByteArray("unix:abstract=/tmp/dbus-x"), Session::NoRuntimeFolder,
                QByteArray("unix:abstract=/tmp/dbus-x")},
        Session{"UsersBusInTheRuntimeFolder", std::nullopt, Session::BusInRuntimeFolder, std::nullopt},
        Session{"NoBusAnywhere", std::nullopt, Session::EmptyRuntimeFolder, QByteArray("disabled:")},
        Session{"NoRuntimeFolder", std::nullopt, Session::NoRuntimeFolder, QByteArray("disabled:")},
        Session{"AFileNamedBusIsNoBus", std::nullopt, Session::FileNamedBus, QByteArray("disabled:")},
        Session{"EmptyAddressIsNone", QByteArray(""), Session::EmptyRuntimeFolder, QByteArray("disabled:")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
