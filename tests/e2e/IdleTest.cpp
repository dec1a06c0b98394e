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
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using e2e::Snapshot;

namespace {

struct WakeChange {
    const char* name;
    const char* program;
    QStringList arguments;
    bool afterRecording;
};

void PrintTo(const WakeChange& change, std::ostream* out)
{
    *out << change.name;
}

const WakeChange Changes[] = {
    {"LayoutBeforeRecording", "setxkbmap", {"de"}, false},
    {"LayoutAfterRecording", "setxkbmap", {"de"}, true},
    {"KeyboardMappingAfterRecording", "xmodmap", {"-e", "keycode 45 = x X"}, true},
    {"PointerMappingBeforeRecording", "xmodmap", {"-e", "pointer = 3 2 1"}, false},
    {"PointerMappingAfterRecording", "xmodmap", {"-e", "pointer = 3 2 1"}, true},
    {"DeviceButtonMappingAfterRecording", "xinput", {"set-button-map", "Virtual core XTEST pointer", "3", "2", "1"}, true},
};

// strace's lines, with the halves of a call that another thread's call split ("poll(... <unfinished
// ...>" and later "<... poll resumed>) = 0") joined into one line, in the order the calls ended.
QStringList JoinedCalls(const QString& log)
{
    // strace pads a short thread id ("%-5d "): one space or more after it.
    static const QRegularExpression resumed(QStringLiteral("^(\\d+) +<\\.\\.\\. \\w+ resumed>(.*)$"));
    static const QString unfinished = QStringLiteral(" <unfinished ...>");
    QHash<QString, QString> begun;  // by thread id
    QStringList calls;
    for (const QString& line : log.split('\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(unfinished)) {
            begun.insert(line.section(' ', 0, 0), line.chopped(unfinished.size()));
        } else if (const QRegularExpressionMatch match = resumed.match(line); match.hasMatch()) {
            calls << begun.take(match.captured(1)) + match.captured(2);
        } else {
            calls << line;
        }
    }
    return calls;
}

// What a poll or ppoll of the program did. The test's probe in the program wakes by its timer
// every 20 ms, a wait that times out: those are the probe's clock. A wait that found something
// ready to read is a wake of another kind. A look that does not wait at all (a zero timeout) is
// neither: the loop makes one when the probe's timer is already due (the program held up for 20
// ms, on a busy machine and under strace), at most one a tick; a loop spinning on such looks makes
// thousands, and would otherwise count as the probe's clock.
enum class Call { Timeout, Wake, Look, Other };

Call Classify(const QString& call)
{
    static const QRegularExpression ready(QStringLiteral("\\) += [1-9]"));
    static const QRegularExpression timedOut(QStringLiteral("\\) += 0"));
    static const QRegularExpression noWait(QStringLiteral("(^\\d+ +poll\\(.*, 0\\) += |\\{tv_sec=0, tv_nsec=0\\})"));
    if (call.contains(ready))
        return Call::Wake;
    if (!call.contains(timedOut))
        return Call::Other;
    return call.contains(noWait) ? Call::Look : Call::Timeout;
}

}  // namespace

// The halves of a call are joined whatever the padding of the thread id, and in the order the
// calls ended.
TEST(StraceCalls, HalvesOfACallSplitByAnotherThreadAreJoined)
{
    const QString log = QStringLiteral("1234  poll([{fd=3}], 1, 20 <unfinished ...>\n"
                                       "40001 poll([{fd=5}], 1, 0) = 0 (Timeout)\n"
                                       "1234  <... poll resumed>) = 0 (Timeout)\n"
                                       "40002 ppoll([{fd=7}], 1, NULL, NULL, 8 <unfinished ...>\n"
                                       "40001 poll([{fd=5}], 1, 20) = 1 ([{fd=5, revents=POLLIN}])\n"
                                       "40002 <... ppoll resumed>) = 1 ([{fd=7, revents=POLLIN}])\n");
    EXPECT_EQ(JoinedCalls(log), (QStringList{"40001 poll([{fd=5}], 1, 0) = 0 (Timeout)",
                                             "1234  poll([{fd=3}], 1, 20) = 0 (Timeout)",
                                             "40001 poll([{fd=5}], 1, 20) = 1 ([{fd=5, revents=POLLIN}])",
                                             "40002 ppoll([{fd=7}], 1, NULL, NULL, 8) = 1 ([{fd=7, revents=POLLIN}])"}));
}

TEST(StraceCalls, EachPollIsATimeoutAWakeOrALookThatDidNotWait)
{
    const struct {
        const char* line;
        Call kind;
    } rows[] = {
        {"40001 poll([{fd=3}], 1, 20) = 0 (Timeout)", Call::Timeout},
        {"123   poll([{fd=3}], 1, 20) = 0 (Timeout)", Call::Timeout},
        {"40001 ppoll([{fd=3}], 1, {tv_sec=0, tv_nsec=20000000}, NULL, 8) = 0 (Timeout)", Call::Timeout},
        {"40001 poll([{fd=3}], 1, 0) = 0 (Timeout)", Call::Look},
        {"123   poll([{fd=3}], 1, 0) = 0 (Timeout)", Call::Look},
        {"40001 ppoll([{fd=3}], 1, {tv_sec=0, tv_nsec=0}, NULL, 8) = 0 (Timeout)", Call::Look},
        {"40001 poll([{fd=3}], 1, 20) = 1 ([{fd=3, revents=POLLIN}])", Call::Wake},
        {"123   poll([{fd=3}], 1, 0) = 1 ([{fd=3, revents=POLLIN}])", Call::Wake},
        {"40001 poll([{fd=3}], 1, 20) = ? <unavailable>", Call::Other},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Classify(QString::fromLatin1(row.line)), row.kind) << row.line;
}

class IdleAfterAChange : public e2e::Session, public testing::WithParamInterface<WakeChange> {};

TEST_P(IdleAfterAChange, ItsThreadsWaitAndDoNotSpin)
{
    const WakeChange& change = GetParam();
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
    // long strace took to attach on a loaded machine (see Classify).
    constexpr int WatchedTimeouts = 50;
    // A handful would be the change's own; a loop that spins wakes or looks thousands of times,
    // and may keep the probe's timer from ever timing out: the watch ends once there are more.
    constexpr int MostWakes = 10;
    constexpr int MostLooks = 10 * WatchedTimeouts;
    QStringList wakes;
    QStringList looks;
    int timeouts = 0;
    const auto watched = [&] {
        return timeouts >= WatchedTimeouts || wakes.size() > MostWakes || looks.size() > MostLooks;
    };
    QElapsedTimer waited;
    waited.start();
    while (!watched() && waited.elapsed() < 30000 && traced.state() == QProcess::Running) {
        Sleep(50);
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        wakes.clear();
        looks.clear();
        timeouts = 0;
        for (const QString& call : JoinedCalls(QString::fromUtf8(file.readAll()))) {
            if (watched())
                break;
            switch (Classify(call)) {
            case Call::Wake: wakes << call; break;
            case Call::Look: looks << call; break;
            case Call::Timeout: ++timeouts; break;
            case Call::Other: break;
            }
        }
    }
    // strace that could not attach (ptrace restricted: Yama, a container without CAP_SYS_PTRACE)
    // ends at once with an empty log, which would count no wakes at all.
    ASSERT_EQ(traced.state(), QProcess::Running) << "strace did not stay attached: "
                                                 << traced.readAllStandardError().toStdString();
    traced.terminate();
    ASSERT_TRUE(traced.waitForFinished(5000));
    ASSERT_TRUE(watched()) << "strace saw too little of the program in 30 s to count its wakes: " << timeouts
                           << " of the probe's timeouts, " << wakes.size() << " wakes, " << looks.size()
                           << " looks that did not wait";
    EXPECT_LE(wakes.size(), MostWakes) << wakes.size() << " wakes within " << timeouts
                                       << " of the probe's 20 ms timeouts, such as:\n"
                                       << wakes.mid(0, 10).join('\n').toStdString();
    EXPECT_LE(looks.size(), MostLooks) << looks.size() << " looks that did not wait within " << timeouts
                                       << " of the probe's 20 ms timeouts, such as:\n"
                                       << looks.mid(0, 10).join('\n').toStdString();
    EXPECT_EQ(Program().state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Changes, IdleAfterAChange, testing::ValuesIn(Changes),
                         [](const auto& info) { return std::string(info.param.name); });
