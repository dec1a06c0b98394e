// Playback with the real program on a private X server, watched by an independent X client.
#include "Harness.h"

#include "replay/CursorEntry.h"

#include <QElapsedTimer>

#include <functional>

#include <algorithm>
#include <iterator>
#include <cstdio>

using e2e::PointerEvent;
using e2e::Snapshot;
using Events = std::vector<PointerEvent>;

namespace {

// How long playing the entries may take: a tick an entry, ticks that come late on a busy machine
// (or in a sanitizer build) included.
int PlaybackDeadlineMs(const std::vector<std::string>& entries)
{
    return 30000 + 30 * static_cast<int>(entries.size());
}

bool PlaybackIdle(const Snapshot& s)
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
    // Records a path with quick and held presses of both buttons, stopped with K. Each input waits
    // until a tick has seen the one before: a tap that came before a tick saw the held button go
    // up would be the same press, and a move before the tick that saw a press would take its
    // click entry along.
    std::vector<std::string> RecordPath()
    {
        ClickControl("Button1");
        WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled && s.entries.size() >= 2; }, "recording runs");
        MoveAndWaitForEntry({400, 320});
        MoveAndWaitForEntry({420, 330});
        size_t from = Read().entries.size();
        XTestTap("button", "1");
        WaitForEntry("420,330lklik", from);
        MoveAndWaitForEntry({450, 350});
        from = Read().entries.size();
        Xdotool({"mousedown", "3"});
        WaitForEntry("450,350rklik", from);
        Xdotool({"mouseup", "3"});
        // The entry here comes from a tick that saw the button up: the tap below is a new press.
        MoveAndWaitForEntry({470, 360});
        from = Read().entries.size();
        XTestTap("button", "3");
        XTestTap("button", "1");
        WaitForEntry("470,360rklik", from);
        WaitForEntry("470,360lklik", from);
        MoveAndWaitForEntry({480, 380});
        XTestTap("key", "k");
        return WaitFor(PlaybackIdle, "the recording stops").entries;
    }

    // What the observer has seen since the click on "Pusť to" at `click`, once the condition holds.
    Events ObservedUntil(QPoint click, const std::function<bool(const Events&)>& condition, const char* what,
                         int timeoutMs = 20000)
    {
        return After(Session::ObservedUntil([&](const Events& all) { return condition(After(all, click)); }, what, timeoutMs),
                     click);
    }

    // Plays and returns what the observer saw, once it has seen as many places as the entries
    // give and the program shows the playback over.
    Events PlayOnce(const std::vector<std::string>& entries)
    {
        StartObserver();
        QPoint pustTo = ControlCentre("Button3");
        QuickClick(pustTo);
        const size_t places = Visited(Expected(entries)).size();
        Events seen = ObservedUntil(
            pustTo, [places](const Events& now) { return Visited(now).size() >= places; }, "the observer sees the whole playback",
            PlaybackDeadlineMs(entries));
        WaitFor([](const Snapshot& s) { return PlaybackIdle(s) && !Playing(s); }, "playback ends", PlaybackDeadlineMs(entries));
        return seen;
    }
};

TEST_F(Playback, ReplaysEveryPositionInOrderAndEachClickOnceWhereItWasRecorded)
{
    StartServer();
    StartProgram();
    std::vector<std::string> entries = RecordPath();
    ASSERT_EQ(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.find("klik") != std::string::npos; }), 4)
        << "the click entries, each with the entries around it:" << e2e::ClickEntriesAround(entries);

    Events seen = PlayOnce(entries);
    EXPECT_PRED_FORMAT2(e2e::SameList, Visited(seen), Visited(Expected(entries)));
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
    EXPECT_PRED_FORMAT2(e2e::SameList, s.entries, entries) << "playback leaves the list as it was";
    EXPECT_TRUE(s.windows.at("Form1").visible);
}

TEST_F(Playback, HiddenWindowIsUnmappedWhilePlayingAndMappedAgainAtTheEnd)
{
    StartServer();
    StartProgram();
    ClickControl("Button1");
    WaitFor([](const Snapshot& s) { return !s.controls.at("Button1").enabled; }, "recording runs");
    // Three seconds of playback: time enough to see the window unmapped however slowly the tools start.
    const size_t from = MoveAndWaitForEntry({400, 400}).entries.size();
    WaitFor([from](const Snapshot& s) { return s.entries.size() >= from + 300; }, "300 ticks recorded");
    XTestTap("key", "k");
    WaitFor(PlaybackIdle, "the recording stops");

    QuickClick(ControlCentre("CheckBox1"));
    WaitFor([](const Snapshot& s) { return s.controls.at("CheckBox1").checked; }, "the hide box is ticked");
    QuickClick(ControlCentre("Button3"));
    WaitFor([](const Snapshot& s) { return !s.windows.at("Form1").visible; }, "the window hides");
    const QStringList search{"search", "--onlyvisible", "--name", "Mivoro toy"};
    WaitForStatus("xdotool", search, 1, "no window of the program is mapped");
    Snapshot s = WaitFor([](const Snapshot& now) { return now.windows.at("Form1").visible; }, "the window shows again",
                         30000 + 30 * static_cast<int>(Read().entries.size()));
    EXPECT_TRUE(PlaybackIdle(s)) << e2e::Describe(s);
    WaitForStatus("xdotool", search, 0, "the main window is mapped again");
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
    while (Visited(After(Observed(), pustTo)).size() < 2 * onePass + 2 && clock.elapsed() < 3 * PlaybackDeadlineMs(entries))
        Sleep(50);
    QuickClick(loopBox);
    WaitFor([](const Snapshot& s) { return !s.controls.at("CheckBox2").checked; }, "the loop box is unticked");
    WaitFor(PlaybackIdle, "playback ends after the pass", PlaybackDeadlineMs(entries));

    // The observer may pass on the last pass's end after the program shows the playback over.
    Events seen = Visited(ObservedUntil(
                              pustTo,
                              [&](const Events& now) {
                                  const size_t places = Visited(now, {loopBox}).size();
                                  return places >= 3 * onePass && places % onePass == 0;
                              },
                              "the observer sees whole passes, three at least", 5000),
                          {loopBox});
    ASSERT_GE(seen.size(), 3 * onePass) << "at least three passes";
    ASSERT_EQ(seen.size() % onePass, 0u) << "whole passes only";
    EXPECT_PRED_FORMAT2(e2e::SameList, seen, Visited(Expected(entries, static_cast<int>(seen.size() / onePass))));
}
