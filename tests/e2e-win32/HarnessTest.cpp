// The harness on the program: that it finds the window and its controls by their component names,
// reads them and the list of another process, drives them with SendInput, sees the pointer move
// and the clicks land, and reads the exit code and the output of a program that fails (a stand-in
// of its own, for the failure the program cannot show).
#include "Ending.h"
#include "Harness.h"
#include "MainWindowFixture.h"
#include "TestDesktop.h"

#include "app/MainWindowControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

TEST_F(MainWindow, TheDesktopHasTheDpiItWasSetUpWith)
{
    EXPECT_EQ(::GetDpiForSystem(), ExpectedDpi());
    EXPECT_EQ(::GetDpiForWindow(window), ExpectedDpi());
}

TEST_F(MainWindow, WindowAndControlsAreFoundWhereAndAsTheyWereMade)
{
    // The outer corner where it was designed; the client area, which holds the controls, at the
    // designed 440 × 193 less the designed frame (8 × 27), scaled, or wider where the text of
    // the controls needs it at this DPI. The frame itself is the system's, at the monitor's DPI.
    const RECT frame = WindowRect(window);
    EXPECT_EQ(frame.left, 192);
    EXPECT_EQ(frame.top, 107);
    const RECT client = ClientRect(window);
    EXPECT_GE(client.right, Scaled(432));
    EXPECT_LE(client.right, Scaled(432 + 16));
    EXPECT_EQ(client.bottom, Scaled(166));

    // Every control of the window's table, found by its component name, where the table puts it,
    // scaled; a label's size follows its text, and a button or a check box is as wide as designed
    // or, where its caption needs it at this DPI, a little wider.
    for (const app::Placement& row : app::MainWindowControls) {
        HWND control = FindControl(window, row.name);
        ASSERT_NE(control, nullptr) << row.name << "\n" << DescribeWindow(window);
        const RECT rect = RectInParent(control);
        EXPECT_EQ(rect.left, Scaled(row.left)) << row.name;
        EXPECT_EQ(rect.top, Scaled(row.top)) << row.name;
        if (ClassName(control) == L"Button") {
            EXPECT_GE(rect.right - rect.left, Scaled(row.width)) << row.name;
            EXPECT_LE(rect.right - rect.left, Scaled(row.width + 16)) << row.name;
            EXPECT_EQ(rect.bottom - rect.top, Scaled(row.height)) << row.name;
        } else if (ClassName(control) != L"Static") {
            EXPECT_EQ(rect.right - rect.left, Scaled(row.width)) << row.name;
            EXPECT_EQ(rect.bottom - rect.top, Scaled(row.height)) << row.name;
        }
        EXPECT_EQ(::IsWindowEnabled(control) != FALSE, row.enabled) << row.name;
    }
    EXPECT_EQ(RemoteListView(list).Count(), 0);
}

TEST_F(MainWindow, ARecordedPathIsReadBackFromTheListOfTheOtherProcess)
{
    const std::vector<POINT> path = {{700, 600}, {720, 610}, {750, 640}, {800, 700}};
    const POINT onRecord = ControlCentre(record);
    const std::vector<std::wstring> entries = Record(path, 1);
    ASSERT_FALSE(entries.empty());
    // Every point, in order, each perhaps several times, after where the click on "Jdi" left the
    // pointer (when a tick came before the first move); the click right after the position entry
    // of its tick, where the pointer was.
    std::vector<std::wstring> points;
    std::vector<std::wstring> clicks;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].find(L"klik") != std::wstring::npos) {
            clicks.push_back(entries[i]);
            EXPECT_TRUE(i > 0 && entries[i - 1] + L"lklik" == entries[i]) << "entry " << i;
        } else if (points.empty() || points.back() != entries[i]) {
            points.push_back(entries[i]);
        }
    }
    if (!points.empty() && points.front() == Position(onRecord))
        points.erase(points.begin());
    EXPECT_EQ(points, (std::vector<std::wstring>{L"700,600", L"720,610", L"750,640", L"800,700"}));
    EXPECT_EQ(clicks, (std::vector<std::wstring>{L"720,610lklik"}));
}

TEST_F(MainWindow, PlaybackIsSeenByThePointerSamplerAndTheClickWitness)
{
    ClickWitness witness(RECT{680, 580, 900, 760});
    const std::vector<POINT> path = {{700, 600}, {760, 650}, {850, 720}};
    // Each point held for ten ticks: the sampler, a thread of the test's own, sees each of them
    // also when the machine is busy.
    const std::vector<std::wstring> entries = Record(path, 1, 10);
    ASSERT_FALSE(entries.empty());
    // The press comes in through the test's own message queue, when it comes.
    ASSERT_TRUE(WaitFor(
        [&] {
            witness.Pump(std::chrono::milliseconds(20));
            return !witness.Presses().empty();
        },
        "the witness has the recorded press"));
    const size_t pressesWhileRecording = witness.Presses().size();
    ASSERT_EQ(pressesWhileRecording, 1u);

    PointerSampler sampler;
    const POINT beforeClick = Pointer();
    ClickControl(play);
    const size_t clicked = sampler.Samples().size();
    // The path as the pointer went through it once the click on "Pusť to" had moved it from where
    // the recording left it (the path's end): the samples taken after the click was sent, less a
    // first run that still shows the place before (read just before the click, or Wine's answer
    // not yet updated).
    const auto seenSinceTheClick = [&](const std::vector<PointerSampler::Sample>& samples) {
        std::vector<std::wstring> seen;
        for (size_t i = clicked; i < samples.size(); ++i) {
            const std::wstring at = Position(samples[i].at);
            if ((seen.empty() && at != Position(beforeClick)) || (!seen.empty() && seen.back() != at))
                seen.push_back(at);
        }
        return seen;
    };
    // Until the pointer has come back to the path's end and "Pusť to" is back: a playback this
    // short may be over before a look finds "Pusť to" disabled. The witness's presses come in
    // through the test's own message queue.
    ASSERT_TRUE(WaitFor(
        [&] {
            witness.Pump(std::chrono::milliseconds(20));
            const std::vector<std::wstring> seen = seenSinceTheClick(sampler.Samples());
            return !seen.empty() && seen.back() == Position(path.back()) && ::IsWindowEnabled(play) != FALSE;
        },
        "the playback ends at " + Narrow(Position(path.back()))));
    const std::vector<std::wstring> seen = seenSinceTheClick(sampler.Stop());
    // The replayed press comes in through the test's own message queue, when it comes.
    EXPECT_TRUE(WaitFor(
        [&] {
            witness.Pump(std::chrono::milliseconds(20));
            return witness.Presses().size() > pressesWhileRecording;
        },
        "the witness has the replayed press"));

    std::vector<std::wstring> visited;
    for (const POINT& point : path) {
        if (std::find(seen.begin(), seen.end(), Position(point)) != seen.end())
            visited.push_back(Position(point));
    }
    std::wstring went;
    for (const std::wstring& at : seen)
        went += at + L" ";
    EXPECT_EQ(visited.size(), path.size()) << "the sampler saw " << seen.size() << " positions: " << Narrow(went);
    for (size_t i = 1; i < visited.size(); ++i) {
        EXPECT_LT(std::find(seen.begin(), seen.end(), visited[i - 1]), std::find(seen.begin(), seen.end(), visited[i]))
            << "out of order: " << Narrow(went);
    }
    std::wstring presses;
    for (const auto& press : witness.Presses())
        presses += Position(press.at) + L" ";
    ASSERT_EQ(witness.Presses().size(), pressesWhileRecording + 1)
        << "the replayed click did not land once; presses at " << std::string(presses.begin(), presses.end());
    const auto& replayed = witness.Presses().back();
    EXPECT_TRUE(replayed.left);
    EXPECT_EQ(Position(replayed.at), Position(path[1]))
        << "presses at " << std::string(presses.begin(), presses.end());
}

TEST_F(MainWindow, ClosingTheWindowEndsTheProcessWithExitCodeZero)
{
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndedCleanly(*process));
}

// What a program writes reaches the test, from a console program and from one of the windows
// subsystem (the stand-in, as the program), and an ending that is not clean says how it ended and
// what the program wrote.
TEST(ProgramOutput, AFailedEndingShowsTheExitCodeAndWhatTheProgramWrote)
{
    wchar_t system[MAX_PATH] = L"";
    ASSERT_NE(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    const std::wstring console = std::wstring(system) + L"\\cmd.exe";
    const std::wstring windowed = NextToTheTests(L"mivoro-standin.exe");
    for (const auto& [path, arguments] : {std::pair{console, std::wstring(L"/c echo what went wrong 1>&2 & exit 3")},
                                          std::pair{windowed, std::wstring(L"--fail-with=what went wrong")}}) {
        Process failing(path, arguments);
        const testing::AssertionResult ending = EndedCleanly(failing);
        EXPECT_FALSE(ending) << Narrow(path);
        EXPECT_NE(std::string(ending.message()).find("exit code 3"), std::string::npos) << ending.message();
        EXPECT_NE(std::string(ending.message()).find("what went wrong"), std::string::npos) << ending.message();
    }
    Process quiet(console, L"/c exit 0");
    EXPECT_TRUE(EndedCleanly(quiet));
}

}  // namespace
}  // namespace e2e
