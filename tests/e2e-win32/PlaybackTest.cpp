// Playing a recording back as the check boxes ask (over and over, with the main window hidden),
// and "Smazat" emptying the list, seen from outside: the pointer's path, the program's windows and
// its buttons.
#include "Harness.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {
namespace {

// A path whose points are all different, so that where the pointer is says which entry played.
const std::vector<POINT> Path = {{700, 600}, {760, 650}, {820, 700}, {880, 750}, {940, 800}};
// Where the pointer waits before a playback: on no point of the path.
constexpr POINT Aside = {10, 10};

POINT Pointer()
{
    POINT at{};
    ::GetCursorPos(&at);
    return at;
}

// The positions the pointer went through, each once however long it stayed.
std::vector<std::wstring> Visited(const std::vector<PointerSampler::Sample>& samples)
{
    std::vector<std::wstring> visited;
    for (const auto& sample : samples) {
        const std::wstring at = Position(sample.at);
        if (visited.empty() || visited.back() != at)
            visited.push_back(at);
    }
    return visited;
}

// How many times the pointer went through the whole path, in order.
int Passes(const std::vector<std::wstring>& visited, const std::vector<POINT>& path)
{
    int passes = 0;
    size_t next = 0;
    for (const std::wstring& at : visited) {
        if (at != Position(path[next]))
            continue;
        if (++next == path.size()) {
            ++passes;
            next = 0;
        }
    }
    return passes;
}

std::string Narrow(const std::vector<std::wstring>& texts)
{
    std::string all;
    for (const std::wstring& text : texts)
        all += std::string(text.begin(), text.end()) + " ";
    return all;
}

class Controls : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        if (HasFatalFailure())
            return;
        stopPlaying = FindControl(window, L"Button", L"Zastav pusť to");
        hide = FindControl(window, L"Button", L"Schovat po pusť to");
        loop = FindControl(window, L"Button", L"Pouštět dokola");
        erase = FindControl(window, L"Button", L"Smazat");
        ASSERT_TRUE(stopPlaying && hide && loop && erase);
    }

    // Ticks or unticks the box as a click on it does.
    void SetTicked(HWND box, bool ticked)
    {
        ClickControl(box);
        ASSERT_TRUE(WaitUntil([&] {
            return (::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == ticked;
        })) << "the box did not change";
    }

    HWND stopPlaying = nullptr, hide = nullptr, loop = nullptr, erase = nullptr;
};

TEST_F(Controls, LoopingPlaybackStartsAgainAtTheFirstEntryUntilUntickedThenEndsAtTheEndOfThePass)
{
    // Each point held for ten ticks: the sampler, a thread of the test's own, sees each of them
    // also when the machine is busy.
    Record(Path, SIZE_MAX, 10);
    MovePointer(Aside.x, Aside.y);
    ASSERT_NO_FATAL_FAILURE(SetTicked(loop, true));

    PointerSampler sampler;
    ClickControl(play);
    EXPECT_TRUE(WaitUntil([&] { return Passes(Visited(sampler.Samples()), Path) >= 3; }))
        << "the pointer went through " << Narrow(Visited(sampler.Samples()));
    EXPECT_FALSE(::IsWindowEnabled(play));
    EXPECT_TRUE(::IsWindowEnabled(stopPlaying));

    // Unticked while a pass is at its first entry: that pass still plays to its last one.
    ASSERT_TRUE(WaitUntil([] { return Position(Pointer()) == Position(Path.front()); }));
    ASSERT_NO_FATAL_FAILURE(SetTicked(loop, false));
    // The end of a playback enables "Pusť to", then disables "Zastav pusť to": both are waited for.
    ASSERT_TRUE(ButtonsBecome({{play, true}, {stopPlaying, false}})) << "the playback goes on unticked";
    const std::vector<std::wstring> visited = Visited(sampler.Stop());
    EXPECT_EQ(Position(Pointer()), Position(Path.back())) << "the last pass was cut short";
    EXPECT_TRUE(::IsWindowVisible(window));

    // Every pass after the first began right after the last entry of the one before.
    int starts = 0;
    for (size_t i = 1; i < visited.size(); ++i) {
        if (visited[i] != Position(Path.front()) || visited[i - 1] == Position(Aside))
            continue;
        ++starts;
        EXPECT_EQ(visited[i - 1], Position(Path.back())) << "the pointer went through " << Narrow(visited);
    }
    EXPECT_GE(starts, 2);
}

TEST_F(Controls, HiddenPlaybackLeavesNoWindowOnTheScreenUntilItEnds)
{
    // Each point held for ten ticks: the playback lasts long enough to be looked at while it runs,
    // also when the machine is busy.
    Record(Path, SIZE_MAX, 10);
    MovePointer(Aside.x, Aside.y);
    ASSERT_NO_FATAL_FAILURE(SetTicked(hide, true));

    ClickControl(play);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(window) == FALSE; })) << "the window did not hide";
    // Looked at until the playback ends: the windows first, then the pointer, so that a window
    // seen while the pointer is short of the last entry was on the screen during the playback.
    int looksWhilePlaying = 0;
    const auto ended = [&] {
        const size_t windows = VisibleTopLevelWindows(process->Id()).size();
        const std::wstring at = Position(Pointer());
        if (at == Position(Aside) || at == Position(Path.back()))
            return ::IsWindowEnabled(play) != FALSE;
        ++looksWhilePlaying;
        EXPECT_EQ(windows, 0u) << "a window of the program is on the screen with the pointer at " << std::string(at.begin(), at.end());
        return false;
    };
    ASSERT_TRUE(WaitUntil(ended)) << "the playback did not end\n" << DescribeWindow(window);
    EXPECT_GT(looksWhilePlaying, 0) << "the playback was not seen going on";
    // The end of a playback shows the window, enables "Pusť to", then disables "Zastav pusť to":
    // "Pusť to" enabled is not yet the end of it.
    EXPECT_TRUE(ButtonsBecome({{play, true}, {stopPlaying, false}}));
    EXPECT_TRUE(::IsWindowVisible(window)) << "the window did not come back";
    EXPECT_EQ(VisibleTopLevelWindows(process->Id()), std::vector<HWND>{window});
}

TEST_F(Controls, SmazatAfterARecordingEmptiesTheListAndDisablesPlay)
{
    Record(Path);
    ASSERT_TRUE(::IsWindowEnabled(play));
    ClickControl(erase);
    RemoteListView lines(list);
    EXPECT_TRUE(WaitUntil([&] { return lines.Count() == 0; })) << DescribeWindow(window);
    EXPECT_TRUE(ButtonsBecome({{play, false}, {record, true}, {stop, false}}));
}

TEST_F(Controls, SmazatDuringARecordingEmptiesTheListWhichTheRecordingGoesOnFilling)
{
    MovePointer(Path.front().x, Path.front().y);
    ClickControl(record);
    RemoteListView lines(list);
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() >= 50; })) << DescribeWindow(window);
    ClickControl(erase);
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() < 50; })) << "the list was not emptied\n" << DescribeWindow(window);
    const int afterwards = lines.Count();
    MovePointer(Path.back().x, Path.back().y);
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() >= afterwards + 5; })) << "the recording stopped\n" << DescribeWindow(window);
    EXPECT_TRUE(::IsWindowEnabled(stop));
    EXPECT_EQ(lines.Text(lines.Count() - 1), Position(Path.back()));

    TapKey('K');
    EXPECT_TRUE(ButtonsBecome({{play, true}, {record, true}, {stop, false}})) << "K did not stop the recording";
}

}  // namespace
}  // namespace e2e
