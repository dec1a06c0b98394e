// A locked screen as the program meets it on Windows (also a UAC prompt, Ctrl+Alt+Del, a
// disconnected remote session): GetCursorPos and SetCursorPos fail, which a library the test loads
// into the program makes them do for as long as the test says. A recording across it holds the
// last position seen; a playback across it goes on to its end, with no failure box.
#include "Harness.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

class LockedScreen : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        const std::wstring name = L"Local\\mivoro-e2e-locked-" + std::to_wstring(process->Id());
        locked.reset(::CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
        ASSERT_TRUE(locked);
        ASSERT_TRUE(LoadLibraryInto(*process, NextToTheTests(L"mivoro-pointer-refusal.dll")))
            << "the library that refuses the pointer did not load into the program";
    }

    // What the program shows: no box other than its own two windows.
    std::vector<std::wstring> OtherWindows() const
    {
        std::vector<std::wstring> captions;
        for (HWND shown : VisibleTopLevelWindows(process->Id())) {
            if (shown != window)
                captions.push_back(WindowText(shown));
        }
        return captions;
    }

    UniqueHandle locked;
};

TEST_F(LockedScreen, ARecordingHoldsTheLastPositionSeenUntilThePointerCanBeReadAgain)
{
    const POINT before{300, 400}, during{500, 600};
    ClickControl(record);
    ASSERT_TRUE(ButtonsBecome({{record, false}, {stop, true}})) << "the recording did not start";
    // The screen locks only once the program has seen the pointer at `before`.
    ASSERT_TRUE(MoveAndWaitForEntry(before));
    const int seenAt = RemoteListView(list).Count() - 1;
    ::SetEvent(locked.get());
    // A reading already under way as the screen locks can still see the pointer, and the list
    // shows the recording's lines a little late: past both, every reading is refused.
    ASSERT_TRUE(WaitForMoreEntries(20)) << "the recording stopped at the lock";
    MovePointer(during);
    const int lockedAt = RemoteListView(list).Count();
    ASSERT_TRUE(WaitForMoreEntries(10)) << "the recording stopped at the lock";
    ::ResetEvent(locked.get());
    ASSERT_TRUE(WaitForEntry(Position(during), lockedAt)) << "the recording did not see the pointer again";
    TapKey('K');
    ASSERT_TRUE(ButtonsBecome({{record, true}, {play, true}})) << "K did not stop the recording";

    // From the first reading at `before` on: through the lock the last position seen, then the
    // pointer where it went meanwhile.
    const std::vector<std::wstring> entries = RemoteListView(list).Texts();
    ASSERT_EQ(entries.at(static_cast<size_t>(seenAt)), Position(before));
    for (size_t i = static_cast<size_t>(seenAt); i < entries.size(); ++i) {
        EXPECT_TRUE(entries[i] == Position(before) || entries[i] == Position(during))
            << "entry " << i << " of " << entries.size() << " is " << testing::PrintToString(entries[i]);
    }
    EXPECT_EQ(entries.at(static_cast<size_t>(lockedAt) + 5), Position(before));
    EXPECT_EQ(entries.back(), Position(during));
    EXPECT_TRUE(OtherWindows().empty());
}

TEST_F(LockedScreen, APlaybackGoesOnToItsEndWithItsMovesRefusedAndNoFailureBox)
{
    const std::vector<std::wstring> recorded = Record({{200, 200}, {220, 240}, {260, 280}, {300, 320}});
    ASSERT_FALSE(recorded.empty());
    ::SetEvent(locked.get());
    // The click on "Pusť to" leaves the pointer there, where no entry is.
    const POINT onPlay = ControlCentre(play);
    ClickControl(play);
    HWND stopPlaying = FindControl(window, "Button4");
    ASSERT_TRUE(ButtonsBecome({{stopPlaying, true}})) << "the playback did not start";
    EXPECT_TRUE(ButtonsBecome({{play, true}, {stopPlaying, false}})) << "the playback did not end";
    EXPECT_EQ(Position(Pointer()), Position(onPlay)) << "the pointer moved while it could not be moved";
    EXPECT_EQ(OtherWindows(), std::vector<std::wstring>{});
    ::ResetEvent(locked.get());
}

}  // namespace
}  // namespace e2e
