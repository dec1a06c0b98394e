// Every press once, where it was made: a press belongs to the first tick after it, and its click
// entry carries that tick's position. Tried where the program breaks it: input quicker than a
// tick, the program or the server held up, another X screen.
#include "Harness.h"

#include <QElapsedTimer>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

using e2e::Snapshot;

namespace {

bool Recording(const Snapshot& s)
{
    return s.controls.count("Button1") && !s.controls.at("Button1").enabled && s.controls.at("Button2").enabled;
}

bool Stopped(const Snapshot& s)
{
    return s.controls.count("Button1") && s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled;
}

std::string At(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// The longest run of one entry repeated, from `from` on, and where it starts.
std::pair<size_t, size_t> LongestRun(const std::vector<std::string>& entries, size_t from, size_t to)
{
    size_t longest = 0;
    size_t where = from;
    for (size_t i = from; i < to;) {
        size_t j = i;
        while (j < to && entries[j] == entries[i])
            ++j;
        if (j - i > longest) {
            longest = j - i;
            where = i;
        }
        i = j;
    }
    return {longest, where};
}

}  // namespace

class PressPlacement : public e2e::Session {
protected:
    // Jdi, and the recording runs.
    Snapshot StartRecording()
    {
        ClickControl("Button1");
        return WaitFor([](const Snapshot& s) { return Recording(s) && !s.entries.empty(); }, "recording runs");
    }
    // Waits until the list's last entry, appended after `from`, is `entry`.
    Snapshot WaitForLast(const std::string& entry, size_t from)
    {
        const std::string what = "the last entry is " + entry;
        return WaitFor([&](const Snapshot& s) { return s.entries.size() > from && s.entries.back() == entry; }, what.c_str());
    }
};

// Move to X,310, click, move on to X,400, all in one batch: the tick after the press finds the
// pointer at X,310 or at X,400, never where it was before the press. Ten recordings of ten clicks,
// each emptied after it is read: the probe writes the whole list at every change.
TEST_F(PressPlacement, QuickClicksWhileThePointerMovesOnWithinTheTickAreEachRecordedOnceAfterThePress)
{
    StartServer();
    StartProgram();
    std::vector<std::string> clicks;
    std::vector<std::string> expected;
    std::string around;
    for (int round = 0; round < 10; ++round) {
        StartRecording();
        for (int i = 0; i < 10; ++i) {
            const int x = 100 + 70 * i + round;
            const size_t from = MoveAndWaitForEntry({x, 300}).entries.size();
            XTestTap("burst", QString("move:%1,310 click:1 move:%1,400").arg(x));
            WaitForLast(At(x, 400), from);
        }
        XTestTap("key", "k");
        const Snapshot s = WaitFor(Stopped, "K stops the recording");
        const std::vector<std::string> recorded = e2e::ClickEntries(s.entries);
        for (size_t i = 0; i < 10; ++i) {
            const int x = 100 + 70 * int(i) + round;
            // Either of the two places after the press, whichever the tick found.
            const bool atFirst = i < recorded.size() && recorded[i] == At(x, 310) + "lklik";
            expected.push_back(At(x, atFirst ? 310 : 400) + "lklik");
        }
        clicks.insert(clicks.end(), recorded.begin(), recorded.end());
        if (recorded.size() != 10 || !std::equal(recorded.begin(), recorded.end(), expected.end() - 10))
            around += e2e::ClickEntriesAround(s.entries);
        ClickControl("Button5");
        WaitFor([](const Snapshot& now) { return now.entries.empty(); }, "Smazat empties the list");
    }
    EXPECT_PRED_FORMAT2(e2e::SameList, clicks, expected) << around;
}

// A click, a move and K in one batch, each time into a new recording: the click is recorded once,
// and K stops the recording at the same tick.
TEST_F(PressPlacement, AClickAMoveAndKInOneBurstKeepTheClickAndStopAtItsTick)
{
    StartServer();
    StartProgram();
    constexpr int Rounds = 30;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const size_t start = StartRecording().entries.size() - 1;
        const int x = 200 + 10 * round;
        MoveAndWaitForEntry({x, 300});
        XTestTap("burst", QString("move:%1,320 click:1 move:%1,340 key:k").arg(x));
        const Snapshot s = WaitFor(Stopped, "K stops the recording");
        const std::vector<std::string> recorded(s.entries.begin() + long(start), s.entries.end());
        const std::vector<std::string> clicks = e2e::ClickEntries(recorded);
        ASSERT_EQ(clicks.size(), 1u) << e2e::EntriesBetween(recorded, 0, recorded.size());
        EXPECT_TRUE(clicks[0] == At(x, 320) + "lklik" || clicks[0] == At(x, 340) + "lklik") << clicks[0];
        // The tick that saw the press saw K too: its position entry is the last.
        EXPECT_EQ(recorded.back(), clicks[0].substr(0, clicks[0].size() - 5));
    }
}

// The program held up (SIGSTOP, as a loaded machine or a swap does) while a click and then K are
// made: both are kept, in order, once it runs again.
TEST_F(PressPlacement, AClickThenKWhileTheProgramIsHeldUpKeepTheClick)
{
    StartServer();
    StartProgram();
    const pid_t program = static_cast<pid_t>(Program().processId());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const size_t start = StartRecording().entries.size() - 1;
        const int x = 300 + 20 * round;
        MoveAndWaitForEntry({x, 300});
        ::kill(program, SIGSTOP);
        // What a person does while the program cannot run: no wait here races it.
        QuickClick({x, 300});
        Sleep(100);
        XTestTap("key", "k");
        Sleep(100);
        ::kill(program, SIGCONT);
        const Snapshot s = WaitFor(Stopped, "K stops the recording");
        const std::vector<std::string> recorded(s.entries.begin() + long(start), s.entries.end());
        EXPECT_EQ(e2e::ClickEntries(recorded), std::vector<std::string>{At(x, 300) + "lklik"})
            << e2e::EntriesBetween(recorded, 0, recorded.size());
    }
}

// A held-up program does not write one moment many times: the pointer moves a pixel every 4 ms
// (more than once a tick) while the program is stopped for a second; afterwards no entry repeats
// more than three times in a row, as none would on a path that moves at every tick. (On a busy
// machine the walk can itself stand still for a while: it says for how long, and a run as long
// as that, and a tick, is the pointer's own.)
TEST_F(PressPlacement, AHoldUpWhileThePointerMovesWritesNoMomentManyTimes)
{
    StartServer();
    StartProgram();
    StartRecording();
    const size_t from = MoveAndWaitForEntry({100, 300}).entries.size();
    constexpr int Pixels = 750;
    QProcess& walk = StartOther(BuildDir() + "/tests/e2e/xtest-tap", {"walk", "100", "300", QString::number(Pixels), "4"});
    // Held once the walk is under way, for a second of it.
    WaitFor([from](const Snapshot& s) { return s.entries.size() > from + 20 && s.entries.back() != "100,300"; }, "the walk is recorded");
    const pid_t program = static_cast<pid_t>(Program().processId());
    ::kill(program, SIGSTOP);
    Sleep(1000);
    ::kill(program, SIGCONT);
    ASSERT_TRUE(walk.waitForFinished(30000)) << "the walk does not end";
    const Snapshot walked = WaitForLast(At(100 + Pixels, 300), from);
    XTestTap("key", "k");
    const Snapshot s = WaitFor(Stopped, "K stops the recording");
    const auto first = std::find_if(s.entries.begin() + long(from), s.entries.end(), [](const std::string& entry) { return entry != "100,300"; });
    const auto last = std::find(s.entries.begin() + long(from), s.entries.end(), At(100 + Pixels, 300));
    ASSERT_NE(first, s.entries.end()) << e2e::EntriesBetween(s.entries, from, s.entries.size());
    const size_t begin = size_t(first - s.entries.begin());
    const size_t end = size_t(last - s.entries.begin());
    const auto [run, where] = LongestRun(s.entries, begin, end);
    const int walkStoodMs = QString::fromLatin1(walk.readAllStandardOutput()).trimmed().toInt();
    const size_t allowed = std::max<size_t>(3, size_t(walkStoodMs / 10 + 2));
    EXPECT_LE(run, allowed) << run << " entries alike from #" << where << " (the walk stood still " << walkStoodMs
                            << " ms at most):\n"
                       << e2e::EntriesBetween(s.entries, where > 3 ? where - 3 : 0, where + run + 3, run + 6);
    EXPECT_GT(walked.entries.size(), from);
}

// The X server stalled while the program records (its machine busy; SIGSTOP here), a few times:
// the next recording still starts at once. Before, the readings asked ahead after such stalls held
// the clock's connection for up to two seconds after "Jdi", and a click made as soon as the
// program showed it recorded was told at the first reading that came, long after, where the pointer
// had gone by then. The pointer moves on 200 ms (twenty ticks) after the click, as a person's hand
// would: the click is recorded once, where it was made.
TEST_F(PressPlacement, AfterTheServerStalledANewRecordingStartsAtOnce)
{
    StartServer();
    StartProgram();
    StartRecording();
    const pid_t server = ServerProcessId();
    for (int stall = 0; stall < 8; ++stall) {
        const size_t from = Read().entries.size();
        ::kill(server, SIGSTOP);
        Sleep(300 + 37 * stall);
        ::kill(server, SIGCONT);
        WaitFor([from](const Snapshot& s) { return s.entries.size() >= from + 20; }, "the recording goes on after the stall");
    }
    XTestTap("key", "k");
    WaitFor(Stopped, "K stops the recording");
    ClickControl("Button1");
    WaitFor(Recording, "the next recording runs");
    const Snapshot s = ClickMoveOnAndStop({400, 400}, {700, 600});
    EXPECT_EQ(e2e::ClickEntries(s.entries), std::vector<std::string>{"400,400lklik"}) << e2e::ClickEntriesAround(s.entries);
}

// Two X screens: the program's is the first. A click while the pointer is on the other is no click
// on the program's screen, nor is a button held from there; a click back on its own screen is.
TEST_F(PressPlacement, APressOnAnotherScreenIsNotRecordedAsAPressOnTheProgramsScreen)
{
    StartServer("1024x768x24", {"-screen", "1", "1024x768x24"});
    StartProgram();
    StartRecording();
    MoveAndWaitForEntry({500, 300});
    size_t from = Read().entries.size();
    Xdotool({"mousemove", "--screen", "1", "100", "100"});
    XTestTap("button", "1");
    Xdotool({"mousedown", "3"});
    // Off its screen the recording holds the last position seen on it.
    WaitFor([from](const Snapshot& s) { return s.entries.size() >= from + 10; }, "ticks while the pointer is on the other screen");
    Xdotool({"mousemove", "--screen", "0", "600", "400"});
    from = WaitForLast("600,400", from).entries.size();
    WaitFor([from](const Snapshot& s) { return s.entries.size() >= from + 5; }, "ticks with the right button still held");
    Xdotool({"mouseup", "3"});
    MoveAndWaitForEntry({610, 410});
    XTestTap("button", "1");
    WaitForEntry("610,410lklik", from);
    XTestTap("key", "k");
    const Snapshot s = WaitFor(Stopped, "K stops the recording");
    EXPECT_EQ(e2e::ClickEntries(s.entries), std::vector<std::string>{"610,410lklik"}) << e2e::ClickEntriesAround(s.entries);
}

// Playback moves the pointer on the program's screen, also when it rests on another.
TEST_F(PressPlacement, PlaybackMovesThePointerOnTheProgramsScreenFromAnother)
{
    StartServer("1024x768x24", {"-screen", "1", "1024x768x24"});
    StartProgram();
    StartRecording();
    const size_t from = MoveAndWaitForEntry({500, 300}).entries.size();
    // Long enough a playback to move the pointer away while it runs.
    WaitFor([from](const Snapshot& s) { return s.entries.size() >= from + 150; }, "a recording of 150 ticks at 500,300");
    XTestTap("key", "k");
    WaitFor(Stopped, "K stops the recording");
    ClickControl("Button3");
    WaitFor([](const Snapshot& s) { return s.controls.at("Button4").enabled; }, "the playback runs");
    Xdotool({"mousemove", "--screen", "1", "100", "100"});
    WaitFor([](const Snapshot& s) { return s.controls.at("Button3").enabled && !s.controls.at("Button4").enabled; },
            "the playback ends");
    const QString location = Run("xdotool", {"getmouselocation"});
    EXPECT_TRUE(location.contains("x:500 y:300 screen:0")) << location.toStdString();
}

// A click the server made while a recording listened, but which the clock's connection had not yet
// read when the recording stopped (K, then "Jdi" at once, as on a display far away): it belongs to
// the recording that stopped, and the next one, which listens again, does not hear it (and hears
// its own).
TEST_F(PressPlacement, APressOfAStoppedRecordingIsNotHeardByTheNext)
{
    StartServer();
    const QString heard = Run(BuildDir() + QStringLiteral("/tests/e2e/clock-listener"), {});
    EXPECT_EQ(heard.trimmed().toStdString(), "heard 0 presses after listening again, then 1");
}

// The same where a timer paces the recording, and the raw events come on the program's own
// connection: the display refuses the clock's connection (the program's second).
TEST_F(PressPlacement, APressOfAStoppedRecordingIsNotHeardByTheNextWhenATimerPacesIt)
{
    StartServer();
    const QString heard = Run(BuildDir() + QStringLiteral("/tests/e2e/desktop-listener"), {StartDelayProxy(0, 2)});
    EXPECT_EQ(heard.trimmed().toStdString(), "left button after listening again: 0, after a press then: 1");
}
