// Playing a recording back as the check boxes ask (over and over, with the main window hidden),
// and "Smazat" emptying the list, seen from outside: the pointer's path, the program's windows and
// its buttons.
#include "Ending.h"
#include "Harness.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {
namespace {

// A path whose points are all different, so that where the pointer is says which entry played.
// A recording begins on "Jdi", which started it, and a playback starts with the pointer on "Pusť
// to": on no point of the path.
const std::vector<POINT> Path = {{700, 600}, {760, 650}, {820, 700}, {880, 750}, {940, 800}};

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

// The positions the pointer went through once the click that started a playback had moved it from
// `before`: the samples from `from` on (taken after the click was sent), less a first run that
// still shows `before` (a sample read just before the click, or Wine's answer not yet updated).
std::vector<std::wstring> VisitedAfterClick(const std::vector<PointerSampler::Sample>& samples, size_t from, POINT before)
{
    std::vector<std::wstring> visited =
        Visited({samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, samples.size())), samples.end()});
    if (!visited.empty() && visited.front() == Position(before))
        visited.erase(visited.begin());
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

using e2e::Narrow;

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
        stopPlaying = FindControl(window, "Button4");
        hide = FindControl(window, "CheckBox1");
        loop = FindControl(window, "CheckBox2");
        erase = FindControl(window, "Button5");
        ASSERT_TRUE(stopPlaying && hide && loop && erase) << DescribeWindow(window);
    }

    // Ticks or unticks the box as a click on it does.
    void SetTicked(HWND box, bool ticked)
    {
        ClickControl(box);
        ASSERT_TRUE(WaitFor([&] { return (::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == ticked; },
                            Narrow(WindowText(box)) + (ticked ? " ticked" : " unticked")));
    }

    HWND stopPlaying = nullptr, hide = nullptr, loop = nullptr, erase = nullptr;
};

TEST_F(Controls, LoopingPlaybackStartsAgainAtTheFirstEntryUntilUntickedThenEndsAtTheEndOfThePass)
{
    // Each point held for ten ticks: the sampler, a thread of the test's own, sees each of them
    // also when the machine is busy.
    const std::vector<std::wstring> entries = Record(Path, SIZE_MAX, 10);
    ASSERT_FALSE(entries.empty());
    ASSERT_NO_FATAL_FAILURE(SetTicked(loop, true));

    PointerSampler sampler;
    const POINT beforeClick = Pointer();
    ClickControl(play);
    const size_t clicked = sampler.Samples().size();
    EXPECT_TRUE(WaitFor([&] { return Passes(Visited(sampler.Samples()), Path) >= 3; }, "three passes through the path"))
        << "the pointer went through " << Narrow(Visited(sampler.Samples()));
    EXPECT_FALSE(::IsWindowEnabled(play));
    EXPECT_TRUE(::IsWindowEnabled(stopPlaying));

    // Unticked while a pass is at the start of its path: that pass still plays to its last entry.
    ASSERT_TRUE(WaitFor([] { return Position(Pointer()) == Position(Path.front()); },
                        "the pointer at the path's start " + Narrow(Position(Path.front()))));
    ASSERT_NO_FATAL_FAILURE(SetTicked(loop, false));
    // The end of a playback enables "Pusť to", then disables "Zastav pusť to": both are waited for.
    ASSERT_TRUE(ButtonsBecome({{play, true}, {stopPlaying, false}})) << "the playback goes on unticked";
    const std::vector<std::wstring> visited = VisitedAfterClick(sampler.Stop(), clicked, beforeClick);
    EXPECT_EQ(Position(Pointer()), Position(Path.back())) << "the last pass was cut short";
    EXPECT_TRUE(::IsWindowVisible(window));

    // Every pass after the first began right after the last entry of the one before: the first
    // entry reached from another entry, not from where the test's clicks left the pointer.
    const auto recorded = [&](const std::wstring& at) { return std::find(entries.begin(), entries.end(), at) != entries.end(); };
    int starts = 0;
    for (size_t i = 1; i < visited.size(); ++i) {
        if (visited[i] != entries.front() || !recorded(visited[i - 1]))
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
    ASSERT_FALSE(Record(Path, SIZE_MAX, 10).empty());
    ASSERT_NO_FATAL_FAILURE(SetTicked(hide, true));

    const POINT onPlay = ControlCentre(play);
    ClickControl(play);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) == FALSE; }, "the main window hides"));
    // Looked at until the playback ends: the windows first, then the pointer, so that a window
    // seen while the pointer is short of the last entry was on the screen during the playback.
    int looksWhilePlaying = 0;
    const auto ended = [&] {
        const size_t windows = VisibleTopLevelWindows(process->Id()).size();
        const std::wstring at = Position(Pointer());
        if (at == Position(onPlay) || at == Position(Path.back()))
            return ::IsWindowEnabled(play) != FALSE;
        ++looksWhilePlaying;
        EXPECT_EQ(windows, 0u) << "a window of the program is on the screen with the pointer at " << std::string(at.begin(), at.end());
        return false;
    };
    ASSERT_TRUE(WaitFor(ended, "the playback ends"));
    EXPECT_GT(looksWhilePlaying, 0) << "the playback was not seen going on";
    // The end of a playback shows the window, enables "Pusť to", then disables "Zastav pusť to":
    // "Pusť to" enabled is not yet the end of it.
    EXPECT_TRUE(ButtonsBecome({{play, true}, {stopPlaying, false}}));
    EXPECT_TRUE(::IsWindowVisible(window)) << "the window did not come back";
    EXPECT_EQ(VisibleTopLevelWindows(process->Id()), std::vector<HWND>{window});
}

TEST_F(Controls, ARightClickIsRecordedAsRklikAndReplayedWhereItWas)
{
    ClickWitness witness(RECT{680, 580, 900, 760});
    const std::vector<POINT> path = {{700, 600}, {760, 650}, {850, 720}};
    const std::vector<std::wstring> entries = Record(path, 1, 10, 3);
    ASSERT_FALSE(entries.empty());
    std::vector<std::wstring> clicks;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].find(L"klik") == std::wstring::npos)
            continue;
        clicks.push_back(entries[i]);
        EXPECT_TRUE(i > 0 && entries[i - 1] + L"rklik" == entries[i]) << "entry " << i << ": " << Narrow(entries);
    }
    EXPECT_EQ(clicks, std::vector<std::wstring>{L"760,650rklik"}) << Narrow(entries);
    // The press made while recording comes in through the test's own message queue.
    ASSERT_TRUE(WaitFor(
        [&] {
            witness.Pump(std::chrono::milliseconds(20));
            return !witness.Presses().empty();
        },
        "the witness has the recorded press"));
    const size_t pressesWhileRecording = witness.Presses().size();

    ClickControl(play);
    ASSERT_TRUE(WaitFor(
        [&] {
            witness.Pump(std::chrono::milliseconds(20));
            return witness.Presses().size() > pressesWhileRecording && ::IsWindowEnabled(play) != FALSE &&
                   !::IsWindowEnabled(stopPlaying);
        },
        "the playback ends with a press replayed on the witness"));
    ASSERT_EQ(witness.Presses().size(), pressesWhileRecording + 1);
    const auto& replayed = witness.Presses().back();
    EXPECT_FALSE(replayed.left) << "the left button was pressed";
    EXPECT_EQ(Position(replayed.at), Position(path[1]));
}

TEST_F(Controls, AClickOnZastavPustToStopsAPlaybackBeforeItsEnd)
{
    // The pointer held on "Zastav pusť to" (disabled while recording), then at a last point of its
    // own: a playback holds it on the button, where a click of the mouse lands.
    const POINT onStop = ControlCentre(stopPlaying);
    const POINT last{900, 800};
    ASSERT_FALSE(Record({onStop, last}, SIZE_MAX, 200).empty());

    PointerSampler sampler;
    const POINT beforeClick = Pointer();
    ClickControl(play);
    const size_t clicked = sampler.Samples().size();
    ASSERT_TRUE(WaitFor([&] { return Position(Pointer()) == Position(onStop) && ::IsWindowEnabled(stopPlaying); },
                        "the playback holds the pointer on Zastav pusť to"));
    // The click comes in while ticks keep coming: it is handled before the ticks that follow it.
    QuickClick(onStop);
    ASSERT_TRUE(ButtonsBecome({{play, true}, {stopPlaying, false}})) << "the click did not stop the playback";
    const std::vector<std::wstring> visited = VisitedAfterClick(sampler.Stop(), clicked, beforeClick);
    EXPECT_EQ(std::count(visited.begin(), visited.end(), Position(last)), 0)
        << "the playback went on to its end; the pointer went through " << Narrow(visited);
}

// Closing the main window while the program records or plays: the process ends at once with exit
// code 0, and leaves no mouse button held down. A playback presses and releases a click entry's
// button within one tick, however long the recorded press was held (it gave one click entry): the
// close comes right after the playback has been seen pressing the left button.
struct ClosingCase {
    const char* name;
    bool playing;
};

class Closing : public Controls, public testing::WithParamInterface<ClosingCase> {};

TEST_P(Closing, EndsTheProgramWithExitCodeZeroAndNoButtonHeld)
{
    if (GetParam().playing) {
        // A long recording with a click in it, played over and over.
        ASSERT_FALSE(Record(Path, 2, 20).empty());
        ASSERT_NO_FATAL_FAILURE(SetTicked(loop, true));
        ClickControl(play);
        ASSERT_TRUE(ButtonsBecome({{play, false}, {stopPlaying, true}})) << "the playback did not start";
        // The key state's "pressed since the last look" forgotten, the recording's own press
        // with it; then it tells of the playback's press, however quickly the release followed.
        ::GetAsyncKeyState(VK_LBUTTON);
        ASSERT_TRUE(WaitFor([] { return ::GetAsyncKeyState(VK_LBUTTON) != 0; }, "the playback presses the left button"));
    } else {
        ClickControl(record);
        ASSERT_TRUE(ButtonsBecome({{record, false}, {stop, true}})) << "the recording did not start";
        ASSERT_TRUE(WaitForMoreEntries(5));
    }
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(EndedCleanly(*process)) << "\n" << DescribeWindow(window);
    EXPECT_EQ(::GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0) << "the left button is held down";
    EXPECT_EQ(::GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0) << "the right button is held down";
}

INSTANTIATE_TEST_SUITE_P(WhileBusy, Closing,
                         testing::Values(ClosingCase{"Recording", false}, ClosingCase{"Playing", true}),
                         [](const testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

TEST_F(Controls, SmazatAfterARecordingEmptiesTheListAndDisablesPlay)
{
    ASSERT_FALSE(Record(Path).empty());
    ASSERT_TRUE(::IsWindowEnabled(play));
    ClickControl(erase);
    RemoteListView lines(list);
    EXPECT_TRUE(WaitFor([&] { return lines.Count() == 0; }, "the list is empty"));
    EXPECT_TRUE(ButtonsBecome({{play, false}, {record, true}, {stop, false}}));
}

TEST_F(Controls, SmazatDuringARecordingEmptiesTheListWhichTheRecordingGoesOnFilling)
{
    ClickControl(record);
    RemoteListView lines(list);
    ASSERT_TRUE(WaitFor([&] { return lines.Count() >= 50; }, "the list holds 50 entries"));
    ClickControl(erase);
    ASSERT_TRUE(WaitFor([&] { return lines.Count() < 50; }, "the list is emptied"));
    // Filled again: a move after the emptying is recorded, with the recording still on.
    ASSERT_TRUE(MoveAndWaitForEntry(Path.back()));
    EXPECT_TRUE(::IsWindowEnabled(stop));

    TapKey('K');
    EXPECT_TRUE(ButtonsBecome({{play, true}, {record, true}, {stop, false}})) << "K did not stop the recording";
}

}  // namespace
}  // namespace e2e
