// Every press once, whatever else runs: quick clicks and K taps (press and release in one
// SendInput, as macro tools send them) while another program polls the same key with
// GetAsyncKeyState every millisecond, which takes that function's "pressed since" bit for the whole
// session; the left button as the mouse's left one when the buttons are swapped; nothing pressed
// while idle, but a key or button still held as a recording starts down at its first tick; and a
// recording that goes on, and says why, when the system refuses Raw Input.
#include "Harness.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// The recording's click entries, read as the list grows: only the entries not yet read are asked
// for, however long the recording gets.
class ClickEntries {
public:
    explicit ClickEntries(HWND list)
        : lines_(list)
    {
    }

    void Scan()
    {
        const int count = lines_.Count();
        for (; scanned_ < count; ++scanned_) {
            std::wstring text = lines_.Text(scanned_);
            if (text.find(L"klik") != std::wstring::npos) {
                clicks_.push_back(std::move(text));
                lastClickAt_ = scanned_;
            }
        }
    }
    // Entries read so far: one a tick.
    int Scanned() const { return scanned_; }
    const std::vector<std::wstring>& Clicks() const { return clicks_; }

    // Waits until the program shows the click entry that brings the count to clicks and the tick
    // after it, or until it has recorded ticks more ticks without it (the press is then lost). Says
    // whether it came. The tick after the entry's is the one that finds the button up again: a press
    // before it would be one held press with the last.
    bool WaitForClick(size_t clicks, int ticks)
    {
        Scan();
        const int from = scanned_;
        // Either way the wait ends; what counts is whether the entry came.
        (void)WaitFor(
            [&] {
                Scan();
                // The entry's own tick ends with its position entry; the next tick's follows.
                const bool shownAndPassed = clicks_.size() >= clicks && scanned_ >= lastClickAt_ + 3;
                return shownAndPassed || scanned_ >= from + ticks;
            },
            "a click entry or " + std::to_string(ticks) + " ticks without it");
        return clicks_.size() >= clicks;
    }

private:
    RemoteListView lines_;
    int scanned_ = 0;
    std::vector<std::wstring> clicks_;
    int lastClickAt_ = 0;
};

std::string JoinedEntries(const std::vector<std::wstring>& texts)
{
    std::string joined;
    for (const std::wstring& text : texts)
        joined += (joined.empty() ? "" : " ") + e2e::Narrow(text);
    return joined.empty() ? "none" : joined;
}

// Puts the buttons back as they were when the test swapped them.
class SwappedButtons {
public:
    SwappedButtons()
        : wereSwapped_(::SwapMouseButton(TRUE) != FALSE)
    {
    }
    ~SwappedButtons() { ::SwapMouseButton(wereSwapped_ ? TRUE : FALSE); }

private:
    bool wereSwapped_;
};

// Ticks a press waits for its click entry before it counts as lost: far more than the one tick it
// belongs to.
constexpr int TicksToShowAClick = 50;

INPUT KeyInput(WORD virtualKey, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
}

INPUT MouseInput(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

// A key or button held down by the test, released whatever the test's end.
class HeldDown {
public:
    HeldDown(INPUT down, INPUT up)
        : up_(up)
    {
        ::SendInput(1, &down, sizeof down);
    }
    ~HeldDown() { ::SendInput(1, &up_, sizeof up_); }
    HeldDown(const HeldDown&) = delete;
    HeldDown& operator=(const HeldDown&) = delete;

private:
    INPUT up_;
};

class EveryPress : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // Clicks go to the desktop, away from the program's window, with the pointer held still.
        const RECT shown = WindowRect(window);
        spot = shown.right < 1000 ? POINT{1100, 900} : POINT{40, 900};
        MovePointer(spot);
    }

    // Another program polling the keys about every millisecond, already at it when this returns.
    std::unique_ptr<Process> StartPoller(std::initializer_list<int> keys)
    {
        std::wstring arguments;
        for (int key : keys)
            arguments += (arguments.empty() ? L"" : L" ") + std::to_wstring(key);
        auto poller = std::make_unique<Process>(NextToTheTests(L"mivoro-key-poller.exe"), arguments);
        EXPECT_TRUE(WaitFor([&] { return poller->Output().find("polling") != std::string::npos; }, "the poller polls"))
            << "the poller did not start: " << poller->Output();
        return poller;
    }

    // Starts a recording with a click on "Jdi", and brings the pointer back to the spot, which the
    // program's entries then show.
    testing::AssertionResult StartRecording()
    {
        ClickControl(record);
        testing::AssertionResult started = ButtonsBecome({{record, false}, {stop, true}});
        return started ? MoveAndWaitForEntry(spot) : started;
    }

    // "Jdi" clicked as an accessibility tool invokes it, without bringing the program to the front
    // (a BM_CLICK would activate it): Wine's X11 driver takes the keyboard's state from the X server
    // as a window of the program becomes active, and the X server knows nothing of a key that
    // SendInput holds down.
    testing::AssertionResult StartRecordingInTheBackground()
    {
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(record), BN_CLICKED),
                       reinterpret_cast<LPARAM>(record));
        return ButtonsBecome({{record, false}});
    }

    testing::AssertionResult Stopped() { return ButtonsBecome({{record, true}, {stop, false}, {play, true}}); }

    // Waits until the recording has stopped, or until it has recorded ticks more ticks.
    bool StopsWithin(int ticks)
    {
        RemoteListView lines(list);
        const int from = lines.Count();
        (void)WaitFor([&] { return ::IsWindowEnabled(play) != FALSE || lines.Count() >= from + ticks; },
                      "the recording stops, or " + std::to_string(ticks) + " ticks");
        return ::IsWindowEnabled(play) != FALSE;
    }

    // A few ticks after a release, so that K is no part of the hold, K stops the recording; the
    // entries are read to its end.
    testing::AssertionResult StopWithKAfterTheRelease(ClickEntries& entries)
    {
        const int releasedFrom = entries.Scanned();
        testing::AssertionResult waited = WaitFor(
            [&] {
                entries.Scan();
                return entries.Scanned() >= releasedFrom + 3;
            },
            "three ticks after the release");
        if (!waited)
            return waited;
        TapKey('K');
        testing::AssertionResult stopped = Stopped();
        entries.Scan();
        return stopped;
    }

    std::wstring ClickHere(bool left) const { return Position(spot) + (left ? L"lklik" : L"rklik"); }

    POINT spot{};
};

TEST_F(EveryPress, FortyQuickClicksBesideAProgramPollingTheLeftButtonGiveFortyClickEntries)
{
    const auto poller = StartPoller({VK_LBUTTON});
    ASSERT_TRUE(StartRecording());
    ClickEntries entries(list);
    int recorded = 0;
    for (size_t click = 1; click <= 40; ++click) {
        // Each click waits for its entry (or its loss) before the next: a release and a new press
        // that no tick falls between are one held press.
        TapButton(1);
        if (entries.WaitForClick(static_cast<size_t>(recorded) + 1, TicksToShowAClick))
            ++recorded;
    }
    TapKey('K');
    ASSERT_TRUE(Stopped()) << "K did not stop the recording";
    entries.Scan();
    EXPECT_EQ(recorded, 40) << "quick clicks recorded: " << recorded << " of 40";
    EXPECT_EQ(entries.Clicks(), std::vector<std::wstring>(40, ClickHere(true))) << JoinedEntries(entries.Clicks());
}

TEST_F(EveryPress, AQuickTapOfKBesideAProgramPollingKStopsTheRecording)
{
    const auto poller = StartPoller({'K'});
    // K is typed into another program's window, which has the keyboard.
    ClickWitness inFront(RECT{spot.x - 20, spot.y - 20, spot.x + 20, spot.y + 20});
    int stopped = 0;
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(StartRecording());
        ASSERT_TRUE(BringToForeground(inFront.Handle())) << "the test's window did not come in front";
        RemoteListView lines(list);
        const int from = lines.Count();
        ASSERT_TRUE(WaitFor([&] { return lines.Count() >= from + 3; }, "three more entries")) << "the recording stalled";
        QuickTap('K');
        if (StopsWithin(TicksToShowAClick)) {
            ++stopped;
        } else {
            ClickControl(stop);
            ASSERT_TRUE(Stopped());
        }
    }
    EXPECT_EQ(stopped, 10) << "quick K taps that stopped the recording: " << stopped << " of 10";
}

TEST_F(EveryPress, WithTheButtonsSwappedTheMousesLeftButtonIsRecordedAsLklikAndItsRightAsRklik)
{
    // The buttons are those of the mouse, as MOUSEEVENTF_LEFTDOWN names them and as playback
    // presses them again: the left one is recorded as lklik whatever the swap makes of it.
    const SwappedButtons swapped;
    // The swap is in effect: a window under the pointer gets the mouse's left button as a right click.
    ClickWitness witness(RECT{spot.x - 20, spot.y - 20, spot.x + 20, spot.y + 20});
    ASSERT_TRUE(StartRecording());
    ClickEntries entries(list);
    TapButton(1);
    ASSERT_TRUE(WaitFor(
        [&] {
            witness.Pump(std::chrono::milliseconds(5));
            return !witness.Presses().empty();
        },
        "the witness sees a press"));
    // Wine 8 swaps no buttons of SendInput's: there only Windows itself can show this.
    if (witness.Presses().front().left)
        GTEST_SKIP() << "the system did not swap the buttons: its left button came to a window as a left click";
    ASSERT_TRUE(entries.WaitForClick(1, TicksToShowAClick)) << "the quick left click was not recorded";
    TapButton(3);
    ASSERT_TRUE(entries.WaitForClick(2, TicksToShowAClick)) << "the quick right click was not recorded: "
                                                           << JoinedEntries(entries.Clicks());
    // Held through many ticks: one entry.
    SetButton(1, true);
    const bool heldSeen = entries.WaitForClick(3, TicksToShowAClick);
    const int heldFrom = entries.Scanned();
    ASSERT_TRUE(WaitFor(
        [&] {
            entries.Scan();
            return entries.Scanned() >= heldFrom + 20;
        },
        "20 ticks with the button held"));
    SetButton(1, false);
    EXPECT_TRUE(heldSeen) << "the held left press was not recorded";
    ASSERT_TRUE(StopWithKAfterTheRelease(entries)) << "K did not stop the recording";
    EXPECT_EQ(entries.Clicks(), (std::vector<std::wstring>{ClickHere(true), ClickHere(false), ClickHere(true)}))
        << JoinedEntries(entries.Clicks());
}

TEST_F(EveryPress, ClicksAndKWhileIdleAreNoPartOfTheNextRecording)
{
    ASSERT_TRUE(StartRecording());
    ClickEntries first(list);
    TapButton(1);
    ASSERT_TRUE(first.WaitForClick(1, TicksToShowAClick)) << "the click while recording was not recorded";
    TapKey('K');
    ASSERT_TRUE(Stopped()) << "K did not stop the recording";
    // Idle: a click, a right click and K, then a new recording.
    TapButton(1);
    TapButton(3);
    QuickTap('K');
    ASSERT_TRUE(StartRecording());
    // The list holds both recordings: the first one's click, and no other however long one waits.
    ClickEntries second(list);
    second.WaitForClick(2, TicksToShowAClick);
    EXPECT_EQ(second.Clicks(), std::vector<std::wstring>{ClickHere(true)}) << "the idle clicks were recorded";
    EXPECT_TRUE(::IsWindowEnabled(stop)) << "the K pressed while idle stopped the next recording";
    TapKey('K');
    ASSERT_TRUE(Stopped()) << "K did not stop the recording";
}

// Down now is the system's to say, as GetAsyncKeyState's bit says it: a K held since before the
// recording stops it at its first tick, as a K read down at any tick does, and not only when the
// keyboard's repeat brings a press (a key that SendInput holds repeats never).
TEST_F(EveryPress, KHeldAsTheRecordingStartsStopsItAtItsFirstTick)
{
    ClickWitness inFront(RECT{spot.x - 20, spot.y - 20, spot.x + 20, spot.y + 20});
    ASSERT_TRUE(BringToForeground(inFront.Handle())) << "the test's window did not come in front";
    const HeldDown k(KeyInput('K', 0), KeyInput('K', KEYEVENTF_KEYUP));
    ASSERT_TRUE(WaitFor([] { return (::GetAsyncKeyState('K') & 0x8000) != 0; }, "K is down"));
    RemoteListView lines(list);
    ASSERT_TRUE(StartRecordingInTheBackground());
    const bool stopped = StopsWithin(TicksToShowAClick);
    EXPECT_TRUE(stopped) << "the recording ran on for " << lines.Count() << " ticks with K held";
    if (stopped)
        EXPECT_EQ(lines.Count(), 1) << "the recording stopped after its first tick";
    else
        ClickControl(stop);
    EXPECT_TRUE(Stopped());
}

// A button held since before the recording gives its click entry at the first tick, once, however
// long it is held afterwards.
TEST_F(EveryPress, AButtonHeldAsTheRecordingStartsGivesOneClickEntryAtItsFirstTick)
{
    ClickEntries entries(list);
    {
        const HeldDown left(MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(WaitFor([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, "the left button is down"));
        ASSERT_TRUE(StartRecordingInTheBackground());
        ASSERT_TRUE(WaitFor(
            [&] {
                entries.Scan();
                return entries.Scanned() >= 10;
            },
            "ten ticks with the button held"));
    }
    ASSERT_TRUE(StopWithKAfterTheRelease(entries)) << "K did not stop the recording";
    // Where the first tick read the pointer: its position entry follows the click entry.
    const RemoteListView lines(list);
    const std::wstring firstTick = lines.Text(1) + L"lklik";
    EXPECT_EQ(entries.Clicks(), std::vector<std::wstring>{firstTick}) << JoinedEntries(entries.Clicks());
    EXPECT_EQ(lines.Text(0), firstTick) << "the held button's entry is not the first tick's";
}

TEST_F(EveryPress, WhenTheSystemRefusesRawInputTheRecordingGoesOnAndSaysWhy)
{
    ASSERT_TRUE(LoadLibraryInto(*process, NextToTheTests(L"mivoro-rawinput-refusal.dll")))
        << "the library that refuses Raw Input did not load into the program";
    ASSERT_TRUE(StartRecording());
    // A press held until the program shows it is recorded from the system's key state.
    ClickEntries entries(list);
    SetButton(1, true);
    const bool seen = entries.WaitForClick(1, 10 * TicksToShowAClick);
    SetButton(1, false);
    EXPECT_TRUE(seen) << "the held press was not recorded";
    TapKey('K');
    ASSERT_TRUE(Stopped()) << "K did not stop the recording";

    // The program says why, once for the recording, and ends as it always does.
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(process->WaitForExit(), std::optional<DWORD>(0u));
    std::string output = process->Output();
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    EXPECT_EQ(output,
              "mivoro-toy: RegisterRawInputDevices failed with system error 8; this recording reads the system's key "
              "states, which miss a click or a K tap shorter than a tick while another program polls the same key")
        << output;
}

}  // namespace
}  // namespace e2e
