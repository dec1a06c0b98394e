// Playback with the real program on a private X server, watched by an independent X client.
#include "Harness.h"

#include "replay/CursorEntry.h"

#include <QElapsedTimer>

#include <algorithm>
#include <iterator>
#include <cstdio>

using e2e::PointerEvent;
using e2e::Snapshot;
using Events = std::vector<PointerEvent>;

namespace {

bool Idle(const Snapshot& s)
{
    return s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled && s.controls.at("Button3").enabled &&
           !s.controls.at("Button4").enabled;
}

bool Playing(const Snapshot& s)
{
    return s.controls.at("Button4").enabled;
}

// What playing the entries must do to the pointer: a move wherever the position changes, and one
// press and release of the recorded button at the entry's position.
Events Expected(const std::vector<std::string>& entries, int passes = 1)
{
    Events events;
    for (int pass = 0; pass < passes; ++pass) {
        for (const auto& entry : entries) {
            int x = replay::EntryCoordinate('x', entry);
            int y = replay::EntryCoordinate('y', entry);
            events.push_back({PointerEvent::Move, 0, x, y});
            replay::EntryButton button = replay::ClickButton(entry);
            if (button != replay::EntryButton::None) {
                int number = button == replay::EntryButton::Left ? 1 : 3;
                events.push_back({PointerEvent::Press, number, x, y});
                events.push_back({PointerEvent::Release, number, x, y});
            }
        }
    }
    return events;
}

// Without the moves that leave the pointer where it already was, and without what happened at
// the places of the test's own clicks.
Events Visited(const Events& events, const std::vector<QPoint>& ignored = {})
{
    Events visited;
    QPoint at(-1, -1);
    for (const PointerEvent& event : events) {
        QPoint place(event.x, event.y);
        if (std::find(ignored.begin(), ignored.end(), place) != ignored.end())
            continue;
        if (event.kind == PointerEvent::Move && place == at)
            continue;
        at = place;
        visited.push_back(event);
    }
    return visited;
}

// What was seen after the click on "Pusť to" at the given place.
Events After(const Events& events, QPoint click)
{
    auto released = std::find(events.begin(), events.end(), PointerEvent{PointerEvent::Release, 1, click.x(), click.y()});
    return released == events.end() ? Events{} : Events(released + 1, events.end());
}

}  // namespace

class Playback : public e2e::Session {
protected:
    // Records a path with quick and held presses of both buttons, stopped with K.
    std::vector<std::string> RecordPath()
    {
        ClickControl("Button1");
        WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled && s.entries.size() >= 2; }, "recording runs");
        Xdotool({"mousemove", "400", "320"});
        Sleep(60);
        Xdotool({"mousemove", "420", "330"});
        Sleep(60);
        XTestTap("button", "1");
        Sleep(60);
        Xdotool({"mousemove", "450", "350"});
        Xdotool({"mousedown", "3"});
        Sleep(80);
        Xdotool({"mouseup", "3"});
        Xdotool({"mousemove", "470", "360"});
        XTestTap("button", "3");
        XTestTap("button", "1");
        Sleep(60);
        Xdotool({"mousemove", "480", "380"});
        Sleep(60);
        XTestTap("key", "k");
        return WaitFor(Idle, "the recording stops").entries;
    }

    // Plays and returns what the observer saw, until the playback has ended.
    Events PlayOnce()
    {
        StartObserver();
        QPoint pustTo = ControlCentre("Button3");
        QuickClick(pustTo);
        WaitFor(Playing, "playback runs");
        WaitFor(Idle, "playback ends", 20000);
        Sleep(100);
        return After(Observed(), pustTo);
    }
};

TEST_F(Playback, ReplaysEveryPositionInOrderAndEachClickOnceWhereItWasRecorded)
{
    StartServer();
    StartProgram();
    std::vector<std::string> entries = RecordPath();
    ASSERT_EQ(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.find("klik") != std::string::npos; }), 4);

    Events seen = PlayOnce();
    EXPECT_EQ(Visited(seen), Visited(Expected(entries)));
    // The pace: the last move of the pointer came that many entries after the first.
    size_t lastMove = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        if (replay::EntryCoordinate('x', entries[i]) != replay::EntryCoordinate('x', entries[i - 1]) ||
            replay::EntryCoordinate('y', entries[i]) != replay::EntryCoordinate('y', entries[i - 1]))
            lastMove = i;
    }
    Events moves;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(moves), [](auto& e) { return e.kind == PointerEvent::Move; });
    if (lastMove > 0 && !moves.empty()) {
        double played = static_cast<double>(moves.back().ms - moves.front().ms);
        std::printf("[ figures  ] %zu entries; %zu ticks between the first and the last move took %.0f ms: %.2f ms a tick\n",
                    entries.size(), lastMove, played, played / static_cast<double>(lastMove));
    }
    Snapshot s = Read();
    EXPECT_EQ(s.entries, entries) << "playback leaves the list as it was";
    EXPECT_TRUE(s.windows.at("Form1").visible);
}

TEST_F(Playback, HiddenWindowIsUnmappedWhilePlayingAndMappedAgainAtTheEnd)
{
    StartServer();
    StartProgram();
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled; }, "recording runs");
    Xdotool({"mousemove", "400", "400"});
    Sleep(500);
    XTestTap("key", "k");
    WaitFor(Idle, "the recording stops");

    QuickClick(ControlCentre("CheckBox1"));
    WaitFor([](const Snapshot& s) { return s.controls.at("CheckBox1").checked; }, "the hide box is ticked");
    QuickClick(ControlCentre("Button3"));
    WaitFor([](const Snapshot& s) { return !s.windows.at("Form1").visible; }, "the window hides");
    EXPECT_EQ(RunStatus("xdotool", {"search", "--onlyvisible", "--name", "Mivoro toy"}), 1) << "no mapped window";
    Snapshot s = WaitFor([](const Snapshot& now) { return now.windows.at("Form1").visible; }, "the window shows again", 20000);
    EXPECT_TRUE(Idle(s));
    EXPECT_EQ(RunStatus("xdotool", {"search", "--onlyvisible", "--name", "Mivoro toy"}), 0) << "mapped again";
}

TEST_F(Playback, LoopReplaysWholePassesUntilUnticked)
{
    StartServer();
    StartProgram();
    std::vector<std::string> entries = RecordPath();
    QPoint loopBox = ControlCentre("CheckBox2");
    QuickClick(loopBox);
    WaitFor([](const Snapshot& s) { return s.controls.at("CheckBox2").checked; }, "the loop box is ticked");

    StartObserver();
    QPoint pustTo = ControlCentre("Button3");
    QuickClick(pustTo);
    WaitFor(Playing, "playback runs");
    const size_t onePass = Visited(Expected(entries)).size();
    QElapsedTimer clock;
    clock.start();
    while (Visited(After(Observed(), pustTo)).size() < 2 * onePass + 2 && clock.elapsed() < 30000)
        Sleep(50);
    QuickClick(loopBox);
    WaitFor([](const Snapshot& s) { return !s.controls.at("CheckBox2").checked; }, "the loop box is unticked");
    WaitFor(Idle, "playback ends after the pass", 30000);
    Sleep(100);

    Events seen = Visited(After(Observed(), pustTo), {loopBox});
    ASSERT_GE(seen.size(), 3 * onePass) << "at least three passes";
    ASSERT_EQ(seen.size() % onePass, 0u) << "whole passes only";
    EXPECT_EQ(seen, Visited(Expected(entries, static_cast<int>(seen.size() / onePass))));
}
