// CPU under one scripted input: a steady hand (bench/PointerPath.cpp) takes the pointer along a row,
// one pixel every 10 ms, for positions= positions. Each subject is one step, on a server of its
// own; bench/run.sh interleaves them in rounds. Figures: milliseconds of CPU a second.
#include "BenchStep.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include <unistd.h>

using bench::BenchStep;
using e2e::Snapshot;

namespace {

// The moves GNU Xnee wrote: lines of numbers whose second field is the event type, MotionNotify 6.
int CneeMoves(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression move(QStringLiteral("^\\d+,6,"));
    int moves = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        moves += move.match(QString::fromLatin1(line)).hasMatch() ? 1 : 0;
    return moves;
}

// A reply of gdbus's, such as "(uint32 1234,)" or "('unix:path=/tmp/x',)", without its wrapping.
QString GdbusValue(const QString& reply)
{
    static const QRegularExpression value(QStringLiteral("^\\((?:uint32 |')?(.*?)'?,\\)$"));
    return value.match(reply.trimmed()).captured(1);
}

// Milliseconds of CPU a second that the processes spend during what is measured.
bench::Measurement CpuOf(const std::vector<pid_t>& pids, double& cpu)
{
    return [&pids, &cpu](const std::function<void()>& during) { cpu = bench::CpuDuring(pids, during); };
}

}  // namespace

// The floor: a Qt window whose precise 10 ms timer does nothing.
TEST_F(BenchStep, CpuFloor)
{
    StartServer();
    QProcess& floor = StartWindowOf("minimal-window", {"--tick"}, "Minimal window");
    ASSERT_FALSE(HasFailure());
    Settle();
    double cpu = 0;
    CpuOf({static_cast<pid_t>(floor.processId())}, cpu)([this] { RunPath(PathX, PathY, PathPositions(), 10); });
    Figure("floor", cpu);
}

// A general X event recorder on the RECORD extension, writing what it records to a file.
TEST_F(BenchStep, CpuCnee)
{
    StartServer();
    const QString out = ScratchPath("cnee.xns");
    QProcess& cnee = StartOther("cnee", {"--record", "--mouse", "--events-to-record", "-1", "--data-to-record", "-1",
                                         "--seconds-to-record", "-1", "--out-file", out, "--err-file", ScratchPath("cnee.log")});
    Settle();
    ASSERT_EQ(cnee.state(), QProcess::Running) << "cnee ended at its start: " << cnee.readAllStandardError().toStdString();
    double cpu = 0;
    CpuOf({static_cast<pid_t>(cnee.processId())}, cpu)([this] { RunPath(PathX, PathY, PathPositions(), 10); });
    Sleep(500);
    cnee.terminate();
    ASSERT_TRUE(cnee.waitForFinished(10000)) << "cnee does not end on SIGTERM";
    const int moves = CneeMoves(out);
    // None: it was not recording, and its CPU is not a recorder's.
    ASSERT_GT(moves, 0) << "cnee recorded no move of the path";
    Figure("cnee", cpu);
    Figure("cnee_moves", std::to_string(moves));
}

// The program records the path from the keyboard, then plays that recording back in a loop.
TEST_F(BenchStep, CpuProgram)
{
    StartServer();
    StartSubject();
    ASSERT_FALSE(HasFailure());
    const std::vector<pid_t> program{SubjectPid()};
    double recording = 0, playback = 0;
    RecordPath(CpuOf(program, recording));
    ASSERT_FALSE(HasFailure());
    PlayInLoop(CpuOf(program, playback));
    ASSERT_FALSE(HasFailure());
    Figure("recording", recording);
    Figure("playback", playback);
}

// The least playback can cost: the floor's window moving the pointer along the row through XTest
// at every tick, without other input.
TEST_F(BenchStep, CpuMoveFloor)
{
    StartServer();
    const QStringList along{"--move", QString::number(PathX), QString::number(PathY), QString::number(PathPositions())};
    QProcess& floor = StartWindowOf("minimal-window", along, "Minimal window");
    ASSERT_FALSE(HasFailure());
    Sleep(1000);
    double cpu = 0;
    CpuOf({static_cast<pid_t>(floor.processId())}, cpu)([this] { Sleep(PlaySeconds() * 1000); });
    Figure("move_floor", cpu);
}

// The same recording with a screen reader's bus present: run under dbus-run-session, an
// accessibility bus (at-spi-bus-launcher, spi-launcher=, with a screen reader announced) that the
// program joins, as Qt does when a screen reader runs. Afterwards the list is read through that
// bus (bench/accessible-list.py, reader=).
TEST_F(BenchStep, CpuAccessible)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(address.isEmpty()) << "no session bus: run this step under dbus-run-session";
    const QString onBus = "DBUS_SESSION_BUS_ADDRESS=" + address;
    StartServer();
    QProcess& launcher = StartOther("env", {onBus, bench::Option("spi-launcher"), "--launch-immediately", "--a11y=1", "--screen-reader=1"});
    WaitForStatus("env", {onBus, "gdbus", "wait", "--session", "--timeout", "1", "org.a11y.Bus"}, 0, "the accessibility bus starts");
    ASSERT_FALSE(HasFailure());
    StartSubject({onBus, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    ASSERT_FALSE(HasFailure());
    // The bus's own processes: the session's daemon (beside this one, under dbus-run-session),
    // the launcher and the accessibility bus's daemon, and the registry, which that bus starts.
    std::vector<pid_t> bus = bench::DescendantsOf(static_cast<pid_t>(launcher.processId()));
    bus.push_back(static_cast<pid_t>(launcher.processId()));
    const std::vector<pid_t> ours = bench::DescendantsOf(::getpid());
    for (pid_t sibling : bench::DescendantsOf(::getppid())) {
        if (sibling != ::getpid() && std::find(ours.begin(), ours.end(), sibling) == ours.end())
            bus.push_back(sibling);
    }
    const QStringList registryAddress{onBus, "gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                                      "--method", "org.a11y.Bus.GetAddress"};
    const QString a11yBus = GdbusValue(Run("env", registryAddress));
    const QStringList registryPid{"call", "--address", a11yBus, "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                                  "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID", "org.a11y.atspi.Registry"};
    WaitForStatus("gdbus", registryPid, 0, "the AT-SPI registry is on the accessibility bus");
    ASSERT_FALSE(HasFailure());
    bus.push_back(static_cast<pid_t>(GdbusValue(Run("gdbus", registryPid)).toInt()));
    const std::vector<pid_t> program{SubjectPid()};
    double recording = 0, busCpu = 0;
    RecordPath([&](const std::function<void()>& during) {
        CpuOf(bus, busCpu)([&] { CpuOf(program, recording)(during); });
    });
    ASSERT_FALSE(HasFailure());
    const QString read = Run("env", {onBus, "/usr/bin/python3", bench::Option("reader"), QString::number(SubjectPid())}, 60000);
    ASSERT_FALSE(HasFailure()) << "the list could not be read through the screen reader's bus within 60 s";
    Figure("accessible", recording);
    Figure("accessible_bus", busCpu);
    for (const QString& line : read.split('\n', Qt::SkipEmptyParts))
        Figure("read_" + line.section(' ', 0, 0).toStdString(), line.section(' ', 1).toStdString());
}
