// The about window of the real program on a private X server, opened and closed as a person
// would: Alt+H, the OK button, the keyboard, the close box.
#include "Harness.h"

using e2e::Snapshot;

namespace {

const char* const AboutText =
    "Mivoro\\n"
    "Takže je to aplikace,kterou jsem \\n"
    "vytvořil,protože jsem se nudil. Předešlá \\n"
    "verze této aplikace se jmenovala \\n"
    "Zvindal,ale teď už mi ten název přijde \\n"
    "dost debilní a tak jsem to přejmenoval.\\n"
    "\\n"
    "www.mivoro.example.com\\n"
    "tobrelo.example.org";

bool AboutShown(const Snapshot& s)
{
    return s.Has("Form2") && s.windows.at("Form2").visible;
}

bool AboutHidden(const Snapshot& s)
{
    return s.Has("Form2") && !s.windows.at("Form2").visible;
}

bool AboutFocusOn(const Snapshot& s, const char* control)
{
    return AboutShown(s) && s.windows.at("Form2").controls.count(control) && s.windows.at("Form2").controls.at(control).focused;
}

bool RecordingStopped(const Snapshot& s)
{
    return s.controls.count("Button1") && s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled;
}

}  // namespace

class AboutWindow : public e2e::Session {
protected:
    // Starts the program and waits until its main window has the keyboard.
    void Start()
    {
        StartProgram();
        WaitFor([](const Snapshot& s) { return s.controls.at("ListBox1").focused; }, "the main window has the focus");
    }

    Snapshot Open()
    {
        Xdotool({"key", "alt+h"});
        return WaitFor(AboutShown, "Alt+H opens the about window");
    }

    QString AboutWindowId()
    {
        return Run("xdotool", {"search", "--onlyvisible", "--name", "^O programu$"}).trimmed().section('\n', 0, 0);
    }

    // The window manager's close box of a window.
    void CloseBox(const QString& id) { Run(BuildDir() + "/tests/e2e/wm-close", {id}); }
    void CloseBox() { CloseBox(AboutWindowId()); }

    // Types keys into the about window and waits until the focus is on `control`: every key
    // before has been handled by then.
    Snapshot TypeThenFocusOn(const QStringList& keys, const char* control)
    {
        Xdotool(QStringList{"key"} + keys);
        return WaitFor([control](const Snapshot& s) { return AboutFocusOn(s, control); }, control);
    }
};

TEST_F(AboutWindow, OpensCentredWithItsTextAndComesBackWhereItWasLeft)
{
    StartServer();
    Start();
    Snapshot s = Open();
    const Snapshot::Window& about = s.windows.at("Form2");
    // The middle of a 1024 × 768 screen for the designed outer size 224 × 218.
    EXPECT_EQ(about.frame.topLeft(), QPoint(400, 275));
    EXPECT_EQ(about.frame.size(), QSize(216, 191));
    EXPECT_EQ(about.title, "O programu");
    EXPECT_EQ(about.controls.at("Memo1").text, QString::fromUtf8(AboutText));
    EXPECT_EQ(about.controls.at("Button1").text, "OK");
    EXPECT_EQ(about.controls.at("Button1").geometry, QRect(64, 160, 81, 25));
    WaitFor([](const Snapshot& now) { return AboutFocusOn(now, "Memo1"); }, "the text has the focus");
    EXPECT_FALSE(s.windows.at("Form1").enabled);
    EXPECT_TRUE(Run("xprop", {"-id", AboutWindowId(), "_NET_WM_ICON"}).contains("Icon (32 x 32)")) << "the application icon";

    Xdotool({"windowmove", "--sync", AboutWindowId(), "100", "50"});
    WaitFor([](const Snapshot& now) { return now.windows.at("Form2").frame.topLeft() == QPoint(100, 50); }, "the window moves");
    ClickControl("Button1", 1, "Form2");
    s = WaitFor(AboutHidden, "OK closes it");
    EXPECT_TRUE(s.windows.at("Form1").enabled);
    WaitFor([](const Snapshot& now) { return now.windows.at("Form1").active && now.controls.at("ListBox1").focused; },
            "the main window is back with the focus where it was");

    s = Open();
    EXPECT_EQ(s.windows.at("Form2").frame.topLeft(), QPoint(100, 50));
    WaitFor([](const Snapshot& now) { return AboutFocusOn(now, "Button1"); }, "OK, clicked last time, has the focus");
}

TEST_F(AboutWindow, EachWayOfPressingHelpOpensItAndTheMainWindowGetsItsFocusBack)
{
    StartServer();
    Start();
    struct Way {
        const char* name;
        std::function<void()> press;
        const char* focusedBefore;
    };
    // In this order, each starting where the one before left the focus.
    const Way ways[] = {
        {"Alt+H", [this] { Xdotool({"key", "alt+h"}); }, "ListBox1"},
        {"H on Jdi",
         [this] {
             Xdotool({"key", "Tab"});
             WaitFor([](const Snapshot& s) { return s.controls.at("Button1").focused; }, "Tab moves to Jdi");
             Xdotool({"key", "h"});
         },
         "Button1"},
        {"a click on Help", [this] { ClickControl("BitBtn1"); }, "BitBtn1"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.press();
        WaitFor(AboutShown, way.name);
        CloseBox();
        const QString focused = way.focusedBefore;
        WaitFor([&focused](const Snapshot& s) { return AboutHidden(s) && s.windows.at("Form1").active && s.controls.at(focused).focused; },
                "closed, with the focus back where it was");
    }
}

TEST_F(AboutWindow, EscDoesNothingEnterClicksOKOnlyAndTheCloseBoxCloses)
{
    StartServer();
    Start();
    Open();
    Snapshot s = TypeThenFocusOn({"Escape", "Return", "Tab"}, "Button1");
    EXPECT_TRUE(AboutShown(s)) << "Esc, and Enter in the text, leave it open";
    s = TypeThenFocusOn({"Escape", "shift+Tab"}, "Memo1");
    EXPECT_TRUE(AboutShown(s)) << "Esc on OK leaves it open";
    TypeThenFocusOn({"Tab"}, "Button1");
    Xdotool({"key", "Return"});
    WaitFor(AboutHidden, "Enter on OK closes it");

    Open();
    CloseBox();
    s = WaitFor(AboutHidden, "the close box closes it");
    EXPECT_TRUE(s.windows.at("Form1").enabled);
    s = Open();
    EXPECT_EQ(s.windows.at("Form2").frame.topLeft(), QPoint(400, 275)) << "the same window, where it was";
    CloseBox();
    WaitFor(AboutHidden, "the close box closes it again");
}

TEST_F(AboutWindow, RecordingBehindItGrowsAndKStopsIt)
{
    StartServer();
    Start();
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled && !s.entries.empty(); }, "recording runs");
    size_t atOpening = Open().entries.size();
    WaitFor([atOpening](const Snapshot& s) { return s.entries.size() >= atOpening + 20; }, "the recording grows");

    XTestTap("key", "k");
    // Stopped: two reads a good many ticks apart find the same list.
    size_t last = Read().entries.size();
    bool stopped = false;
    for (int attempt = 0; attempt < 50 && !stopped; ++attempt) {
        Sleep(200);
        size_t now = Read().entries.size();
        stopped = now == last;
        last = now;
    }
    EXPECT_TRUE(stopped) << "K stops the recording";
    EXPECT_TRUE(AboutShown(Read()));

    Xdotool({"key", "Tab", "Return"});
    Snapshot s = WaitFor([](const Snapshot& now) { return AboutHidden(now) && RecordingStopped(now); },
                         "the main window is back with the recording stopped");
    EXPECT_EQ(s.entries.size(), last) << e2e::EntriesBetween(s.entries, last > 3 ? last - 3 : 0, s.entries.size());
}

TEST_F(AboutWindow, MainWindowTakesNoClicksWhileItIsOpen)
{
    StartServer();
    Start();
    Open();
    ClickControl("Button1");    // Jdi
    ClickControl("CheckBox2");  // Pouštět dokola
    CloseBox(Run("xdotool", {"search", "--onlyvisible", "--name", "^Mivoro toy$"}).trimmed().section('\n', 0, 0));
    // Handled in order: when Tab has moved the focus, the clicks and the close before it have
    // been handled.
    Snapshot s = TypeThenFocusOn({"Tab"}, "Button1");
    EXPECT_TRUE(s.windows.at("Form1").visible) << "the main window's close box does nothing";
    EXPECT_FALSE(s.windows.at("Form1").enabled);
    EXPECT_TRUE(s.windows.at("Form2").active) << "a click on the main window leaves the keyboard here";
    EXPECT_TRUE(s.entries.empty());
    EXPECT_FALSE(s.controls.at("CheckBox2").checked);

    Xdotool({"key", "Return"});
    s = WaitFor([](const Snapshot& now) { return AboutHidden(now) && now.windows.at("Form1").enabled; }, "OK closes it");
    EXPECT_TRUE(s.controls.at("Button1").enabled) << "no recording started";
    EXPECT_FALSE(s.controls.at("Button2").enabled);
    EXPECT_FALSE(s.controls.at("CheckBox2").checked);
    EXPECT_TRUE(s.entries.empty());

    ClickControl("Button1");
    WaitFor([](const Snapshot& now) { return !now.controls.at("Button1").enabled && !now.entries.empty(); },
            "afterwards Jdi starts recording");
}

TEST_F(AboutWindow, OpensOnTheMainWindowsMonitorAndFollowsIt)
{
    StartServer("2048x768x24");
    // The screen's one output goes to the left monitor; "*" makes the right one primary.
    Run("xrandr", {"--setmonitor", "left", "1024/270x768/200+0+0", "screen"});
    Run("xrandr", {"--setmonitor", "*right", "1024/270x768/200+1024+0", "none"});
    Start();
    ASSERT_EQ(Read().windows.at("Form1").frame.topLeft(), QPoint(1024 + 192, 107));

    Snapshot s = Open();
    EXPECT_EQ(s.windows.at("Form2").frame.topLeft(), QPoint(1024 + 400, 275)) << "centred on the right monitor";
    Xdotool({"windowmove", "--sync", AboutWindowId(), "100", "50"});
    WaitFor([](const Snapshot& now) { return now.windows.at("Form2").frame.topLeft() == QPoint(100, 50); },
            "the window moves to the left monitor");
    ClickControl("Button1", 1, "Form2");
    WaitFor(AboutHidden, "OK closes it");

    s = Open();
    EXPECT_EQ(s.windows.at("Form2").frame.topLeft(), QPoint(1024 + 100, 50)) << "back on the main window's monitor";
}

TEST_F(AboutWindow, ProgramStillEndsOnATerminationSignalWhileItIsOpen)
{
    StartServer();
    Start();
    Open();
    Program().terminate();
    ASSERT_TRUE(Program().waitForFinished(10000)) << "the open about window keeps the program from ending";
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program().exitCode(), 0);
}
