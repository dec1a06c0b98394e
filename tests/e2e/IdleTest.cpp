// An idle program sleeps, whatever changes on the desktop meanwhile: a new keyboard layout, a new
// keyboard or pointer mapping, a device's own button mapping, before any recording and after one.
// The X server tells every client of a core keyboard or pointer mapping change, whether it asked
// or not; a device's own mapping only to those that asked (the program does, for its recordings,
// and goes on hearing it after one). An event left unread on a connection wakes the event loop
// again and again. strace, attached once the change has come,
// counts how often the program's threads then wake to something ready to read.
#include "Harness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using e2e::Snapshot;

namespace {

struct Change {
    const char* name;
    const char* program;
    QStringList arguments;
    bool afterRecording;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

const Change Changes[] = {
    {"LayoutBeforeRecording", "setxkbmap", {"de"}, false},
    {"LayoutAfterRecording", "setxkbmap", {"de"}, true},
    {"KeyboardMappingAfterRecording", "xmodmap", {"-e", "keycode 45 = x X"}, true},
    {"PointerMappingBeforeRecording", "xmodmap", {"-e", "pointer = 3 2 1"}, false},
    {"PointerMappingAfterRecording", "xmodmap", {"-e", "pointer = 3 2 1"}, true},
    {"DeviceButtonMappingAfterRecording", "xinput", {"set-button-map", "Virtual core XTEST pointer", "3", "2", "1"}, true},
};

}  // namespace

class IdleAfterAChange : public e2e::Session, public testing::WithParamInterface<Change> {};

TEST_P(IdleAfterAChange, ItsThreadsWaitAndDoNotSpin)
{
    const Change& change = GetParam();
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    StartServer();
    StartProgram();
    if (change.afterRecording) {
        ClickControl("Button1");
        WaitFor([](const Snapshot& s) { return s.entries.size() >= 5; }, "recording runs");
        XTestTap("key", "k");
        WaitFor([](const Snapshot& s) { return s.controls.at("Button1").enabled; }, "K stops the recording");
        // The readings asked for ahead (a fifth of a second of them) come in and are dropped.
        Sleep(500);
    }
    Run(change.program, change.arguments);
    // Time for the program to hear of the change; a loop that spins goes on spinning.
    Sleep(300);

    QTemporaryDir dir;
    const QString log = dir.filePath("strace.log");
    QProcess traced;
    traced.start(strace, {"-f", "-qq", "-o", log, "-e", "trace=poll,ppoll", "-p", QString::number(Program().processId())});
    ASSERT_TRUE(traced.waitForStarted());

    // The program's own wakes over a second of its time: the test's probe in the program wakes by
    // its timer every 20 ms (a wait that times out), so fifty of those are a second watched, however
    // long strace took to attach on a loaded machine. A wait that found something ready to read is
    // a wake of another kind.
    const QRegularExpression ready(QStringLiteral("\\) = [1-9]"));
    const QRegularExpression timedOut(QStringLiteral("\\) = 0"));
    constexpr int WatchedTimeouts = 50;
    QStringList wakes;
    int timeouts = 0;
    QElapsedTimer waited;
    waited.start();
    while (timeouts < WatchedTimeouts && waited.elapsed() < 30000 && traced.state() == QProcess::Running) {
        Sleep(50);
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        wakes.clear();
        timeouts = 0;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            if (timeouts >= WatchedTimeouts)
                break;
            if (line.contains(ready))
                wakes << line;
            else if (line.contains(timedOut))
                ++timeouts;
        }
    }
    // strace that could not attach (ptrace restricted: Yama, a container without CAP_SYS_PTRACE)
    // ends at once with an empty log, which would count no wakes at all.
    ASSERT_EQ(traced.state(), QProcess::Running) << "strace did not stay attached: "
                                                 << traced.readAllStandardError().toStdString();
    traced.terminate();
    ASSERT_TRUE(traced.waitForFinished(5000));
    ASSERT_GE(timeouts, WatchedTimeouts) << "strace saw too little of the program in 30 s to count its wakes";
    // A handful would be the change's own; a loop that spins wakes thousands of times.
    EXPECT_LE(wakes.size(), 10) << wakes.size() << " wakes in a second, such as:\n"
                                << wakes.mid(0, 10).join('\n').toStdString();
    EXPECT_EQ(Program().state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Changes, IdleAfterAChange, testing::ValuesIn(Changes),
                         [](const auto& info) { return std::string(info.param.name); });
