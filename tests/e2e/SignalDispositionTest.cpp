// Signals that must not end the program: a termination request its starter chose to ignore
// (`nohup mivoro-toy &` ignores SIGHUP, so the program outlives its terminal; a shell's background
// job ignores SIGINT), and SIGPIPE, which a write to a vanished X server would raise before the
// program could say it lost the server. The program goes on recording; SIGTERM then ends it with 0.
#include "Harness.h"

#include <csignal>
#include <sys/types.h>

using e2e::Snapshot;

namespace {

struct SignalRow {
    const char* name;
    int ignoredByStarter;  // 0: none
    int sent;
};

void PrintTo(const SignalRow& row, std::ostream* out)
{
    *out << row.name;
}

}  // namespace

class SignalThatDoesNotEndIt : public e2e::Session, public testing::WithParamInterface<SignalRow> {};

TEST_P(SignalThatDoesNotEndIt, LeavesItRecording)
{
    const SignalRow& row = GetParam();
    StartServer();
    {
        e2e::Ignoring ignoring(row.ignoredByStarter);
        StartProgram();
    }
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return s.entries.size() >= 5; }, "recording runs");
    ::kill(static_cast<pid_t>(Program().processId()), row.sent);
    const size_t after = Read().entries.size();
    WaitFor([after](const Snapshot& s) { return s.entries.size() >= after + 30; }, "recording goes on after the signal");
    ASSERT_EQ(Program().state(), QProcess::Running) << ProgramErrors().toStdString();
    // TearDown ends it with SIGTERM and expects exit code 0.
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalThatDoesNotEndIt,
                         testing::Values(SignalRow{"HupUnderNohup", SIGHUP, SIGHUP}, SignalRow{"IntInABackgroundJob", SIGINT, SIGINT},
                                         SignalRow{"Pipe", 0, SIGPIPE}),
                         [](const auto& info) { return std::string(info.param.name); });
