// SIGTERM, SIGINT and SIGHUP only write a byte into a socket pair; the event loop reads it and
// quits, so nothing but that write happens inside the signal handler.
#include "vcl/qt/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vcl::qt {
namespace {

int Pair[2] = {-1, -1};

void OnSignal(int)
{
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(Pair[0], &byte, 1);
}

}  // namespace

void QuitOnTerminationSignals()
{
    if (Pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair) != 0)
        return;
    auto* notifier = new QSocketNotifier(Pair[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] ssize_t read = ::read(Pair[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

}  // namespace vcl::qt
