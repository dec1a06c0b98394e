// Recording with the real program on a private X server, driven as a person would.
#include "Harness.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <string>

using e2e::Snapshot;

namespace {

// The entries with consecutive repeats folded: the path the pointer took, with its clicks.
std::vector<std::string> Path(const std::vector<std::string>& entries)
{
    std::vector<std::string> path;
    for (const auto& entry : entries) {
        if (path.empty() || path.back() != entry)
            path.push_back(entry);
    }
    return path;
}

bool Stopped(const Snapshot& s)
{
    return s.controls.count("Button1") && s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled;
}

}  // namespace

class Recording : public e2e::Session {};

TEST_F(Recording, MainWindowOpensAtItsPlaceWithControlsInTheirInitialStates)
{
    StartServer();
    StartProgram();
    Snapshot s = Read();
    const auto& window = s.windows.at("Form1");
    EXPECT_EQ(window.frame.topLeft(), QPoint(192, 107));
    EXPECT_EQ(window.title, "Mivoro toy");
    struct Expected {
        const char* name;
        const char* text;
        bool enabled;
    };
    for (const Expected& control : {Expected{"ListBox1", "", true}, Expected{"Button1", "Jdi", true},
                                    Expected{"Button2", "Zastav jdění", false}, Expected{"Button3", "Pusť to", false},
                                    Expected{"Button4", "Zastav pusť to", false}, Expected{"BitBtn1", "Help", true},
                                    Expected{"CheckBox1", "Schovat po pusť to", true},
                                    Expected{"CheckBox2", "Pouštět dokola", true}, Expected{"Button5", "Smazat", true},
                                    Expected{"Label1", "made by Tobrelo 2005", true},
                                    Expected{"Label2", "= klávesa \"k\"", true}}) {
        ASSERT_TRUE(s.controls.count(control.name)) << control.name;
        const auto& seen = s.controls.at(control.name);
        if (*control.text)
            EXPECT_EQ(seen.text, QString::fromUtf8(control.text)) << control.name;
        EXPECT_EQ(seen.enabled, control.enabled) << control.name;
        EXPECT_FALSE(seen.checked) << control.name;
    }
    WaitFor([](const Snapshot& now) { return now.controls.at("ListBox1").focused; }, "the list has the focus");
    EXPECT_TRUE(s.entries.empty());

    // The taskbar shows the application title, not the caption.
    QString window_id = Run("xdotool", {"search", "--name", "Mivoro toy"}).trimmed().section('\n', 0, 0);
    EXPECT_TRUE(Run("xprop", {"-id", window_id, "_NET_WM_ICON_NAME"}).contains("\"mivoro-toy\""));
    EXPECT_TRUE(Run("xprop", {"-id", window_id, "_NET_WM_ICON"}).contains("Icon (32 x 32)"));
}

TEST_F(Recording, RecordsMovesQuickAndHeldPressesAndStopsOnKFromAnotherWindow)
{
    StartServer();
    StartProgram();
    QPoint jdi = ControlCentre("Button1");
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled && s.entries.size() >= 3; }, "recording runs");

    // Each input waits until a tick has seen the one before (see MoveAndWaitForEntry).
    const size_t first = MoveAndWaitForEntry({500, 300}).entries.size();
    WaitFor([first](const Snapshot& s) { return s.entries.size() >= first + 4; }, "five ticks at 500,300");
    MoveAndWaitForEntry({510, 320});
    size_t from = Read().entries.size();
    XTestTap("button", "1");  // pressed and released before the next tick
    WaitForEntry("510,320lklik", from);
    MoveAndWaitForEntry({520, 330});
    from = Read().entries.size();
    Xdotool({"mousedown", "3"});
    WaitForEntry("520,330rklik", from);
    MoveAndWaitForEntry({530, 340});
    Xdotool({"mouseup", "3"});

    // Another program takes the focus; K tapped there, quicker than a tick, stops the recording.
    QProcess other;
    Prepare(other);
    other.start("xmessage", {"-geometry", "+700+500", "another program"});
    ASSERT_TRUE(other.waitForStarted());
    QString otherId;
    for (int attempt = 0; attempt < 100 && otherId.isEmpty(); ++attempt) {
        Sleep(50);
        QProcess search;
        Prepare(search);
        search.start("xdotool", {"search", "--onlyvisible", "--class", "Xmessage"});
        search.waitForFinished();
        otherId = QString::fromLatin1(search.readAllStandardOutput()).trimmed().section('\n', 0, 0);
    }
    ASSERT_FALSE(otherId.isEmpty()) << "xmessage shows no window";
    Xdotool({"windowfocus", "--sync", otherId});
    EXPECT_EQ(Run("xdotool", {"getwindowfocus"}).trimmed(), otherId);
    EXPECT_TRUE(Read().controls.at("Button2").enabled) << "still recording before K";
    XTestTap("key", "k");

    Snapshot s = WaitFor(Stopped, "K stops the recording");
    other.kill();
    other.waitForFinished();
    EXPECT_TRUE(s.controls.at("Button3").enabled);
    Sleep(200);
    const Snapshot later = Read();
    const size_t stoppedAt = s.entries.size();
    EXPECT_EQ(later.entries.size(), stoppedAt)
        << "nothing is appended after the stop:\n"
        << e2e::EntriesBetween(later.entries, stoppedAt > 3 ? stoppedAt - 3 : 0, later.entries.size());

    std::string start = std::to_string(jdi.x()) + "," + std::to_string(jdi.y());
    EXPECT_PRED_FORMAT2(e2e::SameList, Path(s.entries),
                        (std::vector<std::string>{start, "500,300", "510,320", "510,320lklik", "510,320", "520,330",
                                                  "520,330rklik", "520,330", "530,340"}));
    // Every tick ends with its position entry. (A failed recording must not take the suite down.)
    ASSERT_FALSE(s.entries.empty());
    EXPECT_EQ(s.entries.back(), "530,340");
    EXPECT_GE(std::count(s.entries.begin(), s.entries.end(), "500,300"), 5) << "one entry per tick";
    // A screen reader is offered the same entries.
    EXPECT_EQ(s.accessibleList.count, static_cast<int>(s.entries.size()));
    EXPECT_EQ(s.accessibleList.first.toStdString(), s.entries.front());
    EXPECT_EQ(s.accessibleList.last.toStdString(), s.entries.back());
}

TEST_F(Recording, PointerLeftOfThePrimaryMonitorGivesNegativeX)
{
    StartServer("2048x768x24");
    // The screen's one output goes to the left monitor; "*" makes the right one primary.
    Run("xrandr", {"--setmonitor", "left", "1024/270x768/200+0+0", "screen"});
    Run("xrandr", {"--setmonitor", "*right", "1024/270x768/200+1024+0", "none"});
    QString monitors = Run("xrandr", {"--listmonitors"});
    ASSERT_TRUE(monitors.contains("*right")) << monitors.toStdString();
    StartProgram();
    EXPECT_EQ(Read().windows.at("Form1").frame.topLeft(), QPoint(1024 + 192, 107)) << "placed on the primary monitor";

    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled; }, "recording runs");
    MoveAndWaitForEntry({100, 300}, "-924,300");
    MoveAndWaitForEntry({1024, 0}, "0,0");
    ClickControl("Button2");
    Snapshot s = WaitFor(Stopped, "Zastav jdění stops the recording");
    std::vector<std::string> path = Path(s.entries);
    auto at = std::find(path.begin(), path.end(), "-924,300");
    ASSERT_NE(at, path.end()) << "a point on the left monitor";
    EXPECT_EQ(*(at + 1), "0,0") << "the primary monitor's corner";
}

TEST_F(Recording, KTypedBeforeTheRecordingDoesNotStopIt)
{
    StartServer();
    StartProgram();
    XTestTap("key", "k");
    Xdotool({"key", "k"});
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled && s.entries.size() >= 30; },
            "recording runs on for thirty ticks");
    EXPECT_TRUE(Read().controls.at("Button2").enabled);
    XTestTap("key", "k");
    WaitFor(Stopped, "K typed now stops it");
}

// The program stops listening as K stops the recording, and hears no release of K: K held a while
// still must not count as down when the next recording starts.
TEST_F(Recording, KHeldToStopARecordingDoesNotStopTheNext)
{
    StartServer();
    StartProgram();
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled && s.entries.size() >= 3; }, "recording runs");
    Xdotool({"keydown", "k"});
    WaitFor(Stopped, "K stops the recording");
    Sleep(100);
    Xdotool({"keyup", "k"});
    const size_t before = Read().entries.size();
    ClickControl("Button1");
    // xdotool is done once the server has the click, not once the program has handled it: until
    // the next recording's first tick has appended its entry, what the program shows is still the
    // last recording's end. A K counted again stops the next recording at that first tick.
    WaitFor([before](const Snapshot& now) { return now.entries.size() > before; }, "the next recording's first tick");
    const Snapshot s = WaitFor([before](const Snapshot& now) { return Stopped(now) || now.entries.size() >= before + 30; },
                               "the next recording runs or stops");
    EXPECT_FALSE(Stopped(s)) << "the next recording stopped after " << s.entries.size() - before << " of its ticks:\n"
                             << e2e::Describe(s) << "  the program's standard error so far:\n"
                             << ProgramErrors().toStdString();
}

// A program held up while it records (a loaded machine gives it no CPU for a while): the server
// answers every reading asked ahead meanwhile, and the program, let go, finds them all at once.
// The recording must go on ticking, however the hold fell between its readings.
TEST_F(Recording, GoesOnTickingAfterTheProgramWasHeldUp)
{
    StartServer();
    StartProgram();
    ClickControl("Button1");
    Snapshot s = WaitFor([](const Snapshot& now) { return !now.controls.at("Button1").enabled && now.entries.size() >= 3; },
                         "recording runs");
    const pid_t program = static_cast<pid_t>(Program().processId());
    for (int hold = 0; hold < 8; ++hold) {
        // Held longer than every reading asked ahead takes to be answered; a different share of a
        // tick each time. The program does nothing meanwhile: no sleep here races it.
        ::kill(program, SIGSTOP);
        Sleep(400 + 7 * hold);
        ::kill(program, SIGCONT);
        const size_t from = s.entries.size();
        s = WaitFor([from](const Snapshot& now) { return now.entries.size() >= from + 30; },
                    "the recording ticks on after the program was held up");
    }
    XTestTap("key", "k");
    WaitFor(Stopped, "K stops the recording");
}

// The program on a display that answers late (bench/DelayProxy.cpp in front of the session's
// server), as a remote display or a slow link would.
class SlowDisplayRecording : public Recording {
protected:
    // Starts the program on the session's server through the proxy, which holds everything
    // delayMs each way; refuse: the number of a connection it closes at once (0: none). Nothing of
    // the toolkit's is set: over TCP the program itself keeps the toolkit from shared memory,
    // whose file descriptors the socket cannot carry. The probe lists the entries once recording
    // has stopped: listing them at every change would load the program while it records.
    void StartProgramBehindProxy(int delayMs, int refuse = 0)
    {
        const QString display = StartDelayProxy(delayMs, refuse);
        // The toolkit's start-up takes about ninety round trips.
        StartProgram({"DISPLAY=" + display, "MIVORO_PROBE_ENTRIES_WHILE=" + ScratchPath("list-entries")},
                     30000 + 200 * 2 * delayMs);
    }
    // Jdi, then, from when the recording runs, the pointer along a row for that long, then K;
    // the recording once it has stopped.
    Snapshot Record(int milliseconds)
    {
        ClickControl("Button1");
        WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled; }, "recording runs");
        QElapsedTimer clock;
        clock.start();
        for (int x = 100; clock.elapsed() < milliseconds; x += 5) {
            Xdotool({"mousemove", QString::number(x), "300"});
            Sleep(20);
        }
        XTestTap("key", "k");
        WaitFor(Stopped, "K stops the recording");
        recorded = clock.elapsed();
        QFile(ScratchPath("list-entries")).open(QIODevice::WriteOnly);
        return WaitFor([](const Snapshot& s) { return s.accessibleList.count >= 0 && s.entries.size() == size_t(s.accessibleList.count); },
                       "the probe lists the entries");
    }
    qint64 recorded = 0;
};

TEST_F(SlowDisplayRecording, KeepsATickEvery10MsWhenTheDisplayAnswers25MsLateEachWay)
{
    StartServer();
    StartProgramBehindProxy(25);
    const Snapshot s = Record(3000);
    // 100 entries a second from when the recording runs, less what its start takes to get
    // through; never more than one a tick. A tick that comes late is not made up, and on a busy
    // machine many come late (261 of 300 were seen beside two busy loops): half of them at least,
    // where a timer with a round trip a tick held about 65. (bench/run.sh measures the rate.)
    EXPECT_GE(s.entries.size(), 150u);
    EXPECT_LE(s.entries.size(), size_t(recorded / 10 + 1));
    // The row, in the order the pointer went along it.
    std::vector<int> xs;
    for (const std::string& entry : Path(s.entries))
        xs.push_back(std::stoi(entry));
    ASSERT_GE(xs.size(), 3u);
    EXPECT_TRUE(std::is_sorted(xs.begin() + 1, xs.end()));
    EXPECT_EQ(Path(s.entries).back().substr(Path(s.entries).back().find(',')), ",300");
    EXPECT_FALSE(ProgramErrors().contains("timer")) << ProgramErrors().toStdString();
    EndProgram();
}

TEST_F(SlowDisplayRecording, OnAServerThatRefusesTheClocksConnectionRecordsByTimerAndSaysSoOnce)
{
    StartServer();
    // The program's connections: its own, the clock's, the toolkit's.
    ExpectOnStandardError("recording is paced by a timer");
    StartProgramBehindProxy(0, 2);
    const Snapshot s = Record(1000);
    EXPECT_GE(s.entries.size(), 30u);
    EXPECT_EQ(ProgramErrors().count("recording is paced by a timer"), 1) << ProgramErrors().toStdString();
    EndProgram();
}

// A display 150 ms away each way. Of the program's own, nothing waits for the server between the
// click on "Jdi" and the clock's first question, and the grid's first reading comes right behind
// the answer to it (how long after the click the first entry comes is a figure of bench/run.sh).
// A click one second after the first entry, long after the server's ticks have begun, is recorded
// once, where it was made: the server takes the reading of the tick after it within 10 ms,
// wherever the program is, and the pointer moves on only 200 ms (twenty ticks) later, as a
// person's hand would.
TEST_F(SlowDisplayRecording, OnADisplay150MsAwayAClickASecondInIsRecordedOnceAtItsSpot)
{
    StartServer();
    QFile(ScratchPath("list-entries")).open(QIODevice::WriteOnly);
    StartProgramBehindProxy(150);
    const QPoint jdi = ControlCentre("Button1");
    Xdotool({"mousemove", QString::number(jdi.x()), QString::number(jdi.y())});
    Xdotool({"click", "1"});
    WaitFor([](const Snapshot& s) { return !s.entries.empty(); }, "the first entry");
    Sleep(1000);
    const Snapshot s = ClickMoveOnAndStop({400, 400}, {700, 600});
    EXPECT_EQ(e2e::ClickEntries(s.entries), std::vector<std::string>{"400,400lklik"}) << e2e::ClickEntriesAround(s.entries);
    // The toolkit's own closing takes many round trips at this delay, and can outlast the 2 s the
    // program gives it after a signal: either ending is right here.
    ::kill(static_cast<pid_t>(Program().processId()), SIGTERM);
    ASSERT_TRUE(Program().waitForFinished(10000)) << "still running 10 s after SIGTERM";
    if (Program().exitStatus() == QProcess::NormalExit && Program().exitCode() == 128 + SIGTERM) {
        ExpectExitCode(128 + SIGTERM);
        ExpectOnStandardError("ended by SIGTERM: still waiting 2 s after it");
    }
    EndProgram();
}
