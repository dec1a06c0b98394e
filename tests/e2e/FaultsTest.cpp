// Faults from outside the program: signals, a vanishing X server, no X server, a Wayland session.
#include "Harness.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/types.h>

using e2e::Snapshot;

namespace {

struct SignalEnding {
    const char* name;
    int signal;
    bool hiddenLoopingPlayback;
};

}  // namespace

class Faults : public e2e::Session {};

class EndedBySignal : public e2e::Session, public testing::WithParamInterface<SignalEnding> {};

TEST_P(EndedBySignal, EndsCleanlyWithExitCodeZero)
{
    const SignalEnding& row = GetParam();
    StartServer();
    StartProgram();
    if (row.hiddenLoopingPlayback) {
        ClickControl("Button1");
        WaitFor([](const Snapshot& s) { return s.entries.size() >= 10; }, "something is recorded");
        XTestTap("key", "k");
        WaitFor([](const Snapshot& s) { return s.controls.at("Button3").enabled; }, "the recording stops");
        QuickClick(ControlCentre("CheckBox1"));
        QuickClick(ControlCentre("CheckBox2"));
        WaitFor([](const Snapshot& s) { return s.controls.at("CheckBox1").checked && s.controls.at("CheckBox2").checked; },
                "both boxes are ticked");
        QuickClick(ControlCentre("Button3"));
        WaitFor([](const Snapshot& s) { return !s.windows.at("Form1").visible; }, "the window hides");
        Sleep(300);
    }
    ::kill(static_cast<pid_t>(Program().processId()), row.signal);
    ASSERT_TRUE(Program().waitForFinished(5000)) << "still running after the signal";
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program().exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Values(SignalEnding{"Term", SIGTERM, false}, SignalEnding{"Int", SIGINT, false},
                                         SignalEnding{"Hup", SIGHUP, false}, SignalEnding{"TermWhileHiddenAndLooping", SIGTERM, true},
                                         SignalEnding{"HupWhileHiddenAndLooping", SIGHUP, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A display that stops answering (the proxy in front of it paused): the program cannot end
// cleanly, as closing its windows waits for the server, so the signal ends it at the deadline.
struct Stall {
    const char* name;
    bool beforeStart;  // paused before the program connects, else once its window shows
    int signal;
    int ignoredByStarter = 0;  // 0: none
};

class EndedBySignalWhileTheDisplayStalls : public e2e::Session, public testing::WithParamInterface<Stall> {};

TEST_P(EndedBySignalWhileTheDisplayStalls, EndsWithinTwoSecondsWithTheSignalsCodeAndSaysWhy)
{
    const Stall& row = GetParam();
    const QString signalName = row.signal == SIGTERM ? "SIGTERM" : "SIGINT";
    ExpectExitCode(128 + row.signal);
    ExpectOnStandardError("mivoro-toy: ended by " + signalName + ": still waiting 2 s after it");
    StartServer();
    const QString display = StartDelayProxy(0);
    if (row.beforeStart) {
        PauseProxy();
        LaunchProgram(ProgramPath(), {}, {"DISPLAY=" + display});
        // A signal before the program has set its handler would end it as any process, at once.
        WaitUntilProgramCatches(row.signal);
    } else {
        {
            e2e::Ignoring ignoring(row.ignoredByStarter);
            StartProgram({"DISPLAY=" + display});
        }
        PauseProxy();
    }
    QElapsedTimer waited;
    waited.start();
    ::kill(static_cast<pid_t>(Program().processId()), row.signal);
    // Two seconds, and some room for a loaded machine; without the deadline it never ends.
    ASSERT_TRUE(Program().waitForFinished(6000)) << "still running after the signal";
    const qint64 took = waited.elapsed();
    ResumeProxy();
    EXPECT_GE(took, 1500) << "a stalled display cannot have let it end cleanly";
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program().exitCode(), 128 + row.signal);
    EXPECT_EQ(ProgramErrors().count("mivoro-toy: ended by " + signalName), 1) << ProgramErrors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stalls, EndedBySignalWhileTheDisplayStalls,
                         testing::Values(Stall{"TermOnceTheWindowShows", false, SIGTERM},
                                         Stall{"IntOnceTheWindowShows", false, SIGINT},
                                         Stall{"TermWhileConnecting", true, SIGTERM},
                                         // The deadline is the program's own, whatever its starter ignored.
                                         Stall{"TermWithAlarmIgnoredByTheStarter", false, SIGTERM, SIGALRM}),
                         [](const auto& info) { return std::string(info.param.name); });

// The deadline is for a display that holds the program up; once the program has let go of the
// display, the rest of its exit is not cut short, however long the runtime takes there.
TEST_F(Faults, ASignalEndsItCleanlyAlsoWhenItsExitTakesLongerThanTheDeadline)
{
    StartServer();
    StartProgram({"MIVORO_PROBE_WORK_AT_EXIT_MS=3000"});
    ::kill(static_cast<pid_t>(Program().processId()), SIGTERM);
    ASSERT_TRUE(Program().waitForFinished(15000)) << "still running after the signal";
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program().exitCode(), 0) << ProgramErrors().toStdString();
}

TEST_F(Faults, OverAProxyASignalInNormalUseStillEndsItCleanly)
{
    StartServer();
    StartProgram({"DISPLAY=" + StartDelayProxy(10)});
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return s.entries.size() >= 10; }, "recording runs over the proxy");
    ::kill(static_cast<pid_t>(Program().processId()), SIGTERM);
    ASSERT_TRUE(Program().waitForFinished(5000)) << "still running after the signal";
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program().exitCode(), 0);
}

TEST_F(Faults, LosingTheXServerEndsWithOneLineAndNonZeroCode)
{
    ExpectExitCode(1);
    ExpectOnStandardError("mivoro-toy: lost the connection to the X server");
    StartServer();
    StartProgram();
    ClickControl("Button1");  // recording, so the input connection is busy too
    WaitFor([](const Snapshot& s) { return s.entries.size() >= 3; }, "recording runs");
    StopServer();
    ASSERT_TRUE(Program().waitForFinished(5000));
    EXPECT_EQ(Program().exitStatus(), QProcess::NormalExit) << "no crash, no core";
    EXPECT_NE(Program().exitCode(), 0);
    QString errors = ProgramErrors();
    EXPECT_EQ(errors.count("mivoro-toy: lost the connection to the X server\n"), 1) << errors.toStdString();
    EXPECT_FALSE(errors.contains("XIO")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("connection broke")) << errors.toStdString();
}

TEST_F(Faults, WithoutAnXDisplayItSaysWhatItNeeds)
{
    struct Row {
        const char* display;
        const char* wayland;  // WAYLAND_DISPLAY, when set
        const char* message;
    };
    const Row rows[] = {
        {"", "", "mivoro-toy: needs an X11 display, and DISPLAY is not set\n"},
        {":4095", "", "mivoro-toy: needs an X11 display, and cannot open :4095\n"},
        // A Wayland session without XWayland: one line, which says what is missing.
        {"", "wayland-0", "mivoro-toy: needs an X11 display (XWayland, under Wayland), and DISPLAY is not set\n"},
    };
    for (const Row& row : rows) {
        QProcess program;
        Prepare(program);
        QProcessEnvironment environment = program.processEnvironment();
        if (*row.display)
            environment.insert("DISPLAY", row.display);
        if (*row.wayland)
            environment.insert("WAYLAND_DISPLAY", row.wayland);
        program.setProcessEnvironment(environment);
        program.start(ProgramPath(), {});
        ASSERT_TRUE(program.waitForFinished(10000)) << row.display;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << row.display;
        EXPECT_EQ(program.exitCode(), 1) << row.display;
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()), row.message) << row.display << " " << row.wayland;
    }
}

TEST_F(Faults, WithoutRandrItStartsCountsFromTheScreensCornerAndSaysSoOnce)
{
    ExpectOnStandardError("mivoro-toy: the X server has no RandR extension");
    // The toolkit's own word on the same server.
    ExpectOnStandardError("There is no XRandR 1.2 and later version available");
    StartServer(QStringLiteral("1024x768x24"), {"-extension", "RANDR"});
    ASSERT_EQ(RunStatus("xrandr", {"--query"}), 1) << "the server has no RandR";
    StartProgram();
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled; }, "recording runs");
    Xdotool({"mousemove", "100", "200"});
    WaitFor([](const Snapshot& s) { return !s.entries.empty() && s.entries.back() == "100,200"; },
            "the screen's corner is (0, 0)");
    XTestTap("key", "k");
    WaitFor([](const Snapshot& s) { return s.controls.at("Button3").enabled; }, "K stops the recording");
    EXPECT_EQ(Program().state(), QProcess::Running);
    const QString errors = ProgramErrors();
    EXPECT_EQ(errors.count("mivoro-toy: the X server has no RandR extension"), 1) << errors.toStdString();
    EXPECT_EQ(errors.count("mivoro-toy:"), 1) << errors.toStdString();
    EXPECT_FALSE(errors.contains("X Error")) << errors.toStdString();
}

TEST_F(Faults, UnderWaylandItRunsOnXWaylandAndSaysSoOnce)
{
    ExpectOnStandardError("only X11 windows can be recorded and replayed");
    StartServer();
    StartProgram({"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=wayland"});
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return s.entries.size() >= 3; }, "recording works on X11");
    EXPECT_EQ(ProgramErrors().count("only X11 windows can be recorded and replayed"), 1) << ProgramErrors().toStdString();
}
