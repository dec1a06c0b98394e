// What a process asks of the kernel, counted by strace: the program idle, and the system calls a
// tick of the floor and of the program under the CPU comparison's path and playing it back.
#include "BenchStep.h"

#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <map>

using bench::BenchStep;

namespace {

// strace -c's table: the calls in the 4th column, the errors (when any) in the 5th, the call last.
struct CallCount {
    double calls = 0, errors = 0;
};

std::map<QString, CallCount> CallTable(const QString& path)
{
    QFile file(path);
    std::map<QString, CallCount> table;
    if (!file.open(QIODevice::ReadOnly))
        return table;
    for (const QString& line : QString::fromLatin1(file.readAll()).split('\n')) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.size() == 5 || words.size() == 6)
            table[words.last()] = {words[3].toDouble(), words.size() == 6 ? words[4].toDouble() : 0};
    }
    return table;
}

// The calls of the event loop and the X connections, per tick.
std::string PerTick(const QString& path, int ticks)
{
    std::map<QString, CallCount> table = CallTable(path);
    auto each = [&](const char* call) { return QString::number(table[call].calls / ticks, 'f', 2); };
    return QStringLiteral("poll %1, recvmsg %2 (%3 finding nothing), writev %4, read %5, write %6")
        .arg(each("poll"), each("recvmsg"), QString::number(table["recvmsg"].errors / ticks, 'f', 2), each("writev"), each("read"),
             each("write"))
        .toStdString();
}

}  // namespace

class StraceStep : public BenchStep {
protected:
    // strace follows the process (all its threads) while the measurement runs.
    bench::Measurement StraceOf(pid_t pid, const QString& out, const QStringList& options)
    {
        return [this, pid, out, options](const std::function<void()>& during) {
            QProcess& tracer = StartOther("strace", options + QStringList{"-f", "-p", QString::number(pid), "-o", out});
            Sleep(500);
            during();
            ::kill(static_cast<pid_t>(tracer.processId()), SIGINT);
            EXPECT_TRUE(tracer.waitForFinished(10000)) << "strace does not end on SIGINT";
        };
    }
    bench::Measurement CountOf(pid_t pid, const QString& out) { return StraceOf(pid, out, {"-c"}); }
};

// The program doing nothing: its CPU from 5 s after start for idle-seconds=, then what it asks of
// the kernel for 10 s: a poll with a timeout, or a timer set, would be a timer; a poll that waits
// without one is not.
TEST_F(StraceStep, Idle)
{
    StartServer();
    StartSubject();
    ASSERT_FALSE(HasFailure());
    SetQuiet(true);
    Sleep(5000);
    const int seconds = bench::NumberOption("idle-seconds", 30);
    const long long before = bench::CpuNanoseconds({SubjectPid()});
    Sleep(seconds * 1000);
    const long long spent = bench::CpuNanoseconds({SubjectPid()}) - before;
    const QString trace = ScratchPath("idle.strace");
    StraceOf(SubjectPid(), trace, {"-qq", "-e", "trace=timerfd_settime,poll,ppoll"})([this] { Sleep(10000); });
    ASSERT_FALSE(HasFailure());
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "strace wrote nothing";
    static const QRegularExpression timed(QStringLiteral("timerfd_settime\\(|poll\\(.*\\], [0-9]+, [0-9]"));
    int calls = 0, withTimeout = 0;
    for (const QString& line : QString::fromLatin1(file.readAll()).split('\n')) {
        calls += line.contains("poll(") || line.contains("timerfd_settime(") ? 1 : 0;
        withTimeout += timed.match(line).hasMatch() ? 1 : 0;
    }
    Figure("idle_percent", 100.0 * static_cast<double>(spent) / 1e9 / seconds);
    Figure("idle_ms", static_cast<double>(spent) / 1e6);
    Figure("idle_calls", std::to_string(calls));
    Figure("idle_timed", std::to_string(withTimeout));
}

TEST_F(StraceStep, SyscallsFloor)
{
    StartServer();
    QProcess& floor = StartWindowOf("minimal-window", {"--tick"}, "Minimal window");
    ASSERT_FALSE(HasFailure());
    Settle();
    const QString table = ScratchPath("floor.strace");
    CountOf(static_cast<pid_t>(floor.processId()), table)([this] { RunPath(PathX, PathY, PathPositions(), 10); });
    ASSERT_FALSE(HasFailure());
    Figure("floor", PerTick(table, PathPositions()));
}

TEST_F(StraceStep, SyscallsProgram)
{
    StartServer();
    StartSubject();
    ASSERT_FALSE(HasFailure());
    const QString recording = ScratchPath("recording.strace"), playback = ScratchPath("playback.strace");
    RecordPath(CountOf(SubjectPid(), recording));
    ASSERT_FALSE(HasFailure());
    PlayInLoop(CountOf(SubjectPid(), playback));
    ASSERT_FALSE(HasFailure());
    Figure("recording", PerTick(recording, PathPositions()));
    Figure("playback", PerTick(playback, PlaySeconds() * 100));
}
