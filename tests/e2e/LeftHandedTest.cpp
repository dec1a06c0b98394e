// Mouse buttons set for a left hand (xmodmap "pointer = 3 2 1", what a desktop's left-handed
// setting does): a click entry names the physical button pressed, once per press, held or not,
// and its playback presses that same physical button, which the mapping then swaps as it swapped
// the hand's. The tests' tools and the observer name physical buttons, as raw input does; the
// program's own buttons are clicked with physical button 3, the logical left one here.
#include "Harness.h"

#include <QRegularExpression>

using e2e::PointerEvent;
using e2e::Snapshot;

namespace {

constexpr int LogicalLeft = 3;

bool LeftHandedIdle(const Snapshot& s)
{
    return s.Has("Form1") && s.controls.at("Button1").enabled && !s.controls.at("Button2").enabled &&
           !s.controls.at("Button4").enabled;
}

bool LeftHandedRecording(const Snapshot& s)
{
    return s.Has("Form1") && !s.controls.at("Button1").enabled && s.controls.at("Button2").enabled;
}

}  // namespace

class LeftHanded : public e2e::Session {
protected:
    void Start()
    {
        StartServer();
        Run("xmodmap", {"-e", "pointer = 3 2 1"});
        ASSERT_TRUE(Run("xmodmap", {"-pp"}).contains(QRegularExpression("\\n\\s+1\\s+3\\n"))) << "the buttons are swapped";
        StartProgram();
    }

    void StartRecording()
    {
        QuickClick(ControlCentre("Button1"), LogicalLeft);
        WaitFor([](const Snapshot& s) { return LeftHandedRecording(s) && s.entries.size() >= 2; }, "recording runs");
    }

    void StopRecording()
    {
        XTestTap("key", "k");
        WaitFor(LeftHandedIdle, "K stops the recording");
    }
};

TEST_F(LeftHanded, OnePressOfAPhysicalButtonGivesOneEntryOfThatButtonHeldOrQuick)
{
    struct Press {
        const char* name;
        int button;  // physical
        bool held;   // across several ticks; otherwise pressed and released between two
        const char* entry;
    };
    const Press presses[] = {{"left held", 1, true, "600,400lklik"},
                             {"left quick", 1, false, "600,400lklik"},
                             {"right held", 3, true, "600,400rklik"},
                             {"right quick", 3, false, "600,400rklik"}};
    Start();
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        StartRecording();
        MoveAndWaitForEntry({600, 400});
        PressButton(press.button, press.held, press.entry);
        // Ten ticks more, in which a second entry for the one press would have shown.
        const size_t after = Read().entries.size();
        WaitFor([after](const Snapshot& s) { return s.entries.size() >= after + 10; }, "ticks after the press");
        StopRecording();
        const Snapshot s = Read();
        EXPECT_EQ(e2e::ClickEntries(s.entries), std::vector<std::string>{press.entry})
            << "the click entries, each with the entries around it:" << e2e::ClickEntriesAround(s.entries);
        QuickClick(ControlCentre("Button5"), LogicalLeft);
        WaitFor([](const Snapshot& s) { return s.entries.empty(); }, "Smazat empties the list");
    }
}

TEST_F(LeftHanded, PlaybackPressesTheSamePhysicalButtons)
{
    Start();
    StartRecording();
    // Each press waits until a tick has seen the input before it (see MoveAndWaitForEntry).
    size_t from = MoveAndWaitForEntry({400, 320}).entries.size();
    XTestTap("button", "1");
    WaitForEntry("400,320lklik", from);
    from = MoveAndWaitForEntry({450, 350}).entries.size();
    Xdotool({"mousedown", "3"});
    WaitForEntry("450,350rklik", from);
    Xdotool({"mouseup", "3"});
    StopRecording();
    ASSERT_EQ(e2e::ClickEntries(Read().entries), (std::vector<std::string>{"400,320lklik", "450,350rklik"}))
        << "the click entries, each with the entries around it:" << e2e::ClickEntriesAround(Read().entries);

    StartObserver();
    const QPoint pustTo = ControlCentre("Button3");
    QuickClick(pustTo, LogicalLeft);
    const auto pressesOf = [pustTo](const std::vector<PointerEvent>& events) {
        std::vector<PointerEvent> presses;
        for (const PointerEvent& event : events) {
            if (event.kind != PointerEvent::Move && QPoint(event.x, event.y) != pustTo)
                presses.push_back(event);
        }
        return presses;
    };
    const std::vector<PointerEvent> presses =
        pressesOf(ObservedUntil([&](const std::vector<PointerEvent>& seen) { return pressesOf(seen).size() >= 4; },
                                "the observer sees the replayed presses"));
    WaitFor(LeftHandedIdle, "playback ends", 30000 + 30 * static_cast<int>(Read().entries.size()));
    EXPECT_EQ(presses, (std::vector<PointerEvent>{{PointerEvent::Press, 1, 400, 320},
                                                  {PointerEvent::Release, 1, 400, 320},
                                                  {PointerEvent::Press, 3, 450, 350},
                                                  {PointerEvent::Release, 3, 450, 350}}));
}
