// SIGTERM, SIGINT and SIGHUP (each unless ignored when the program started) write a byte into a
// socket pair, which the event loop reads to quit, and set an alarm for the deadline; the alarm's
// handler writes the reason and ends the process.
// Nothing else happens inside a signal handler: only write, alarm and _exit, which are safe there.
#include "vcl/TerminationSignals.h"
#include "vcl/qt/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vcl {
namespace {

int Pair[2] = {-1, -1};
volatile sig_atomic_t Requested = 0;

// Written at the deadline; made before any signal can come, as a handler cannot format text.
struct Reason {
    int signal;
    const char* line;
};
constexpr Reason Reasons[] = {
    {SIGTERM, "mivoro-toy: ended by SIGTERM: still waiting 2 s after it (on a display that does not answer?)\n"},
    {SIGINT, "mivoro-toy: ended by SIGINT: still waiting 2 s after it (on a display that does not answer?)\n"},
    {SIGHUP, "mivoro-toy: ended by SIGHUP: still waiting 2 s after it (on a display that does not answer?)\n"},
};

void OnRequest(int signal)
{
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(Pair[0], &byte, 1);
    if (Requested == 0) {
        Requested = signal;
        ::alarm((TerminationDeadlineMs + 999) / 1000);
    }
}

void OnDeadline(int)
{
    for (const Reason& reason : Reasons) {
        if (reason.signal == Requested) {
            [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, reason.line, std::strlen(reason.line));
        }
    }
    // As a shell reports a process that the signal ended.
    ::_exit(128 + Requested);
}

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

static_assert(TerminationDeadlineMs == 2000, "alarm counts whole seconds, and the lines say 2 s");

void CatchTerminationSignals()
{
    if (Pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pair) != 0)
        return;
    // The deadline is the program's own: a starter that ignored or blocked SIGALRM would leave a
    // program that a hung display keeps from ending.
    Handle(SIGALRM, OnDeadline);
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    // A write to a connection whose other end is gone (the X server ended during playback) fails
    // with EPIPE, which the connection's owner reports as a lost server; the signal would end the
    // program before it could say so.
    std::signal(SIGPIPE, SIG_IGN);
    for (const Reason& reason : Reasons) {
        // A request its starter chose to ignore stays ignored, as nohup and a shell's background
        // jobs rely on: the program outlives the terminal it was started from.
        struct sigaction inherited = {};
        if (sigaction(reason.signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        Handle(reason.signal, OnRequest);
    }
}

void ReleaseTerminationDeadline()
{
    ::alarm(0);
}

}  // namespace vcl

namespace vcl::qt {

void QuitOnTerminationSignals()
{
    CatchTerminationSignals();
    if (Pair[1] < 0)
        return;
    auto* notifier = new QSocketNotifier(Pair[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (::read(Pair[1], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    // A request that came before the event loop existed is in the pair already; the notifier
    // sees it as soon as the loop runs.
}

}  // namespace vcl::qt
