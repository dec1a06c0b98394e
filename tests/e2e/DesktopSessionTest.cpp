// The real program in a desktop session: Debian's openbox (EWMH) on a private X server, seen as a
// person sees it: where the frame lands, how many taskbar buttons the program has, which window
// is above which and which is active, the window manager's own Alt+F4, and presses made while
// another program holds a grab of the pointer and the keyboard.
#include "Harness.h"

#include <algorithm>

using e2e::DesktopState;
using e2e::Snapshot;

namespace {

const QString MainTitle = QStringLiteral("Mivoro toy");
const QString AboutTitle = QStringLiteral("O programu");

bool SessionIdle(const Snapshot& s)
{
    return s.Has("Form1") && s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled &&
           !s.controls.at("Button4").enabled;
}

bool SessionRecording(const Snapshot& s)
{
    return s.Has("Form1") && !s.controls.at("Button1").enabled && s.controls.at("Button2").enabled;
}

bool SessionAboutShown(const Snapshot& s)
{
    return s.Has("Form2") && s.windows.at("Form2").visible;
}

}  // namespace

class DesktopSession : public e2e::Session {
protected:
    // The X server, openbox, and the program, whose main window openbox manages.
    void Start()
    {
        StartServer();
        StartWindowManager();
        StartProgram();
        pid_ = Program().processId();
        WaitForDesktop([this](const DesktopState& d) { return Main(d) && Main(d)->viewable && d.active == Main(d)->id; },
                       "openbox manages the main window and makes it active");
        WaitFor([](const Snapshot& s) { return s.controls.at("ListBox1").focused; }, "the list has the focus");
    }

    const DesktopState::Client* Main(const DesktopState& d) const { return d.Find(pid_, MainTitle); }
    const DesktopState::Client* About(const DesktopState& d) const { return d.Find(pid_, AboutTitle); }
    int TaskbarButtons(const DesktopState& d) const { return d.TaskbarButtons(pid_); }
    int TaskbarButtonsWithTransients(const DesktopState& d) const { return d.TaskbarButtonsWithTransients(pid_); }

    // Records `ticks` entries with the pointer resting at `at`, then stops with K.
    void RecordResting(QPoint at, size_t ticks)
    {
        ClickControl("Button1");
        WaitFor(SessionRecording, "recording runs");
        const size_t from = MoveAndWaitForEntry(at).entries.size();
        WaitFor([from, ticks](const Snapshot& s) { return s.entries.size() >= from + ticks; }, "the ticks are recorded");
        XTestTap("key", "k");
        WaitFor(SessionIdle, "K stops the recording");
    }

    // Types keys and waits until the about window's focus is on `control`: the keys, and what
    // came before them, have been handled by then.
    void TypeThenAboutFocusOn(const QStringList& keys, const char* control)
    {
        Xdotool(QStringList{"key"} + keys);
        WaitFor([control](const Snapshot& s) { return SessionAboutShown(s) && s.windows.at("Form2").controls.at(control).focused; },
                control);
    }

    long pid_ = -1;
};

TEST_F(DesktopSession, MainWindowsFrameOpensAtItsPlaceAndClicksReachItsControls)
{
    Start();
    DesktopState d = ReadDesktop();
    const DesktopState::Client* main = Main(d);
    ASSERT_NE(main, nullptr);
    EXPECT_GT(main->frame.top(), 0) << "openbox gives it a title bar";
    EXPECT_EQ(main->OuterCorner(), QPoint(192, 107)) << "the frame's outer corner, at the designed place";
    EXPECT_EQ(Read().windows.at("Form1").frame.topLeft(), QPoint(192, 107)) << "where the program knows it";
    // The list, at 0,8 in the client area, is where the window manager put the client area.
    EXPECT_EQ(Read().controls.at("ListBox1").screen, main->client + QPoint(0, 8));

    ClickControl("Button1");
    WaitFor(SessionRecording, "a click on Jdi inside the frame starts recording");
    XTestTap("key", "k");
    WaitFor(SessionIdle, "K stops it");
}

TEST_F(DesktopSession, AboutWindowIsADialogAboveItsOwnerWithNoTaskbarButtonOfItsOwnAndAltF4ClosesOneWindowAtATime)
{
    Start();
    EXPECT_EQ(TaskbarButtons(ReadDesktop()), 1) << "at start";
    EXPECT_EQ(TaskbarButtonsWithTransients(ReadDesktop()), 1) << "at start, on a taskbar that lists transient windows";

    Xdotool({"key", "alt+h"});
    DesktopState d = WaitForDesktop([this](const DesktopState& now) { return About(now) && About(now)->viewable; },
                                    "openbox manages the about window");
    ASSERT_NE(Main(d), nullptr);
    const unsigned long mainId = Main(d)->id;
    const unsigned long aboutId = About(d)->id;
    EXPECT_EQ(About(d)->transientFor, mainId) << "owned by the main window";
    EXPECT_EQ(TaskbarButtons(d), 1) << "with the about window open";
    EXPECT_EQ(TaskbarButtonsWithTransients(d), 1) << "with the about window open, on a taskbar that lists transient windows";
    EXPECT_TRUE(About(d)->skipTaskbar);
    EXPECT_FALSE(Main(d)->skipTaskbar);
    d = WaitForDesktop([aboutId](const DesktopState& now) { return now.active == aboutId; }, "the about window is active");
    EXPECT_GT(d.StackingPlace(aboutId), d.StackingPlace(mainId)) << "the about window is above the main window";

    // A click on the main window, which openbox raises on a click, leaves the dialog above it.
    ClickControl("Button1");
    TypeThenAboutFocusOn({"Tab"}, "Button1");
    d = ReadDesktop();
    EXPECT_GT(d.StackingPlace(aboutId), d.StackingPlace(mainId)) << "still above after a click on the main window";
    EXPECT_EQ(d.active, aboutId);
    EXPECT_TRUE(Read().entries.empty()) << "the click on Jdi started no recording";

    Xdotool({"key", "alt+F4"});
    Snapshot s = WaitFor([](const Snapshot& now) { return now.Has("Form2") && !now.windows.at("Form2").visible && SessionIdle(now); },
                         "Alt+F4 closes the about window, and the main window takes clicks again");
    EXPECT_TRUE(s.entries.empty());
    d = WaitForDesktop([this, mainId](const DesktopState& now) { return !About(now) && now.active == mainId; },
                       "the main window is active again");
    EXPECT_EQ(TaskbarButtons(d), 1);
    EXPECT_EQ(TaskbarButtonsWithTransients(d), 1);
    EXPECT_EQ(Program().state(), QProcess::Running) << "Alt+F4 on the about window closes that window only";

    // Opened again, in a window of its own again, it again has no button.
    Xdotool({"key", "alt+h"});
    d = WaitForDesktop([this](const DesktopState& now) { return About(now) && About(now)->viewable; },
                       "the about window opens again");
    EXPECT_EQ(TaskbarButtonsWithTransients(d), 1) << "with the about window open again";
    Xdotool({"key", "alt+F4"});
    WaitForDesktop([this, mainId](const DesktopState& now) { return !About(now) && now.active == mainId; },
                   "the main window is active again");

    Xdotool({"key", "alt+F4"});
    ASSERT_TRUE(Program().waitForFinished(10000)) << "Alt+F4 on the main window ends the program";
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program().exitCode(), 0);
}

TEST_F(DesktopSession, HiddenPlaybackTakesTheTaskbarButtonAwayAndEndsWithTheWindowAboveAndActive)
{
    Start();
    // Long enough a recording (five seconds of playback) that the playback still runs when another
    // window has opened, however slowly the tools start.
    RecordResting({900, 700}, 500);
    ClickControl("CheckBox1");
    WaitFor([](const Snapshot& s) { return s.controls.at("CheckBox1").checked; }, "Schovat po pusť to is ticked");
    ClickControl("Button3");
    WaitFor([](const Snapshot& s) { return !s.windows.at("Form1").visible; }, "the window hides");
    DesktopState d = WaitForDesktop([this](const DesktopState& now) { return TaskbarButtons(now) == 0; },
                                    "no taskbar button while hidden");

    // Another program opens a window where the main window was, and takes the focus.
    StartOther("xmessage", {"-geometry", "+192+107", "another program"});
    d = WaitForDesktop(
        [](const DesktopState& now) {
            auto other = std::find_if(now.clients.begin(), now.clients.end(), [](const auto& c) { return c.title == "xmessage"; });
            return other != now.clients.end() && other->viewable && now.active == other->id;
        },
        "the other window shows and is active");
    const unsigned long otherId =
        std::find_if(d.clients.begin(), d.clients.end(), [](const auto& c) { return c.title == "xmessage"; })->id;
    ASSERT_FALSE(Read().windows.at("Form1").visible) << "the playback ended before the other window opened";

    WaitFor([](const Snapshot& s) { return s.windows.at("Form1").visible && SessionIdle(s); }, "the playback ends",
            30000 + 30 * static_cast<int>(Read().entries.size()));
    d = WaitForDesktop(
        [this, otherId](const DesktopState& now) {
            return Main(now) && Main(now)->viewable && now.active == Main(now)->id &&
                   now.StackingPlace(Main(now)->id) > now.StackingPlace(otherId);
        },
        "the main window is back above the other window and active");
    EXPECT_EQ(TaskbarButtons(d), 1) << "after the playback";
    ASSERT_NE(Main(d), nullptr);
    EXPECT_EQ(Main(d)->OuterCorner(), QPoint(192, 107)) << "where it was";
}

// Presses that begin and end between two ticks, while another program holds an active grab of
// the pointer and the keyboard (an open menu, a drag, a window being moved), count as they do
// without the grab.
TEST_F(DesktopSession, QuickPressesDuringAnotherProgramsGrabCountAsWithoutIt)
{
    struct Tap {
        const char* name;
        const char* what;
        const char* which;
        const char* clickEntry;  // the entry it gives where the pointer rests; "" for none
        bool stops;
    };
    const Tap taps[] = {{"left click", "button", "1", "600,450lklik", false},
                        {"right click", "button", "3", "600,450rklik", false},
                        {"K", "key", "k", "", true}};
    // What a tap did to the recording: the click entries it gave, and whether it stopped it.
    struct Outcome {
        std::vector<std::string> clicks;
        bool stopped = false;
        bool operator==(const Outcome& other) const { return clicks == other.clicks && stopped == other.stopped; }
    };
    Start();
    const QPoint resting(600, 450);
    const std::string restingEntry = "600,450";
    auto tapWhileRecording = [&](const Tap& tap, bool grabbed) {
        ClickControl("Button1");
        WaitFor(SessionRecording, "recording runs");
        MoveAndWaitForEntry(resting, restingEntry);
        QProcess* holder = nullptr;
        if (grabbed) {
            holder = &StartOther(BuildDir() + "/tests/e2e/grab-holder", {});
            holder->waitForReadyRead(5000);
            EXPECT_EQ(holder->readAllStandardOutput(), "grabbed\n") << holder->readAllStandardError().toStdString();
        }
        const size_t before = Read().entries.size();
        XTestTap(tap.what, tap.which);
        // Until the program shows what the tap does without a grab: a press can reach the program
        // some ticks after the reading of its tick on a busy machine. Then thirty ticks more, in
        // which a tap that gave more would have shown it.
        const std::string clickEntry = tap.clickEntry;
        const std::string what = tap.stops ? std::string("the tap stops the recording") : "the tap gives " + clickEntry;
        Snapshot s = WaitFor(
            [&](const Snapshot& now) {
                return tap.stops ? SessionIdle(now)
                                 : std::find(now.entries.begin() + static_cast<long>(std::min(before, now.entries.size())),
                                             now.entries.end(), clickEntry) != now.entries.end();
            },
            what.c_str());
        if (!SessionIdle(s)) {
            const size_t seen = s.entries.size();
            s = WaitFor([seen](const Snapshot& now) { return SessionIdle(now) || now.entries.size() >= seen + 30; },
                        "thirty more ticks");
        }
        Outcome outcome;
        outcome.stopped = SessionIdle(s);
        for (const std::string& entry : s.entries) {
            if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, "klik") == 0)
                outcome.clicks.push_back(entry);
        }
        if (holder) {
            holder->closeWriteChannel();
            EXPECT_TRUE(holder->waitForFinished(5000)) << "the grab is let go";
        }
        if (!outcome.stopped) {
            XTestTap("key", "k");
            WaitFor(SessionIdle, "K stops the recording");
        }
        ClickControl("Button5");
        WaitFor([](const Snapshot& now) { return now.entries.empty(); }, "Smazat empties the list");
        return outcome;
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.name);
        const Outcome free = tapWhileRecording(tap, false);
        EXPECT_EQ(free.stopped, tap.stops) << "without a grab";
        EXPECT_EQ(free.clicks, *tap.clickEntry ? std::vector<std::string>{tap.clickEntry} : std::vector<std::string>{})
            << "without a grab";
        const Outcome grabbed = tapWhileRecording(tap, true);
        EXPECT_EQ(grabbed.stopped, free.stopped) << "during the grab";
        EXPECT_EQ(grabbed.clicks, free.clicks) << "during the grab";
    }
}
