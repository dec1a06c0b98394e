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
    MovePointer(before.x, before.y);
    ClickControl(record);
    RemoteListView lines(list);
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() >= 3; })) << "the recording did not start";
    ::SetEvent(locked.get());
    // A reading already under way as the screen locks can still see the pointer, and the list
    // shows the recording's lines a little late: past both, every reading is refused.
    const int lockingAt = lines.Count();
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() >= lockingAt + 20; })) << "the recording stopped at the lock";
    MovePointer(during.x, during.y);
    const int lockedAt = lines.Count();
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() >= lockedAt + 10; })) << "the recording stopped at the lock";
    ::ResetEvent(locked.get());
    const int unlockedAt = lines.Count();
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() >= unlockedAt + 3; }));
    TapKey('K');
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(play) != FALSE; })) << "K did not stop the recording";

    const std::vector<std::wstring> entries = RemoteListView(list).Texts();
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(entries[i] == Position(before) || entries[i] == Position(during))
            << "entry " << i << " of " << entries.size() << " is " << testing::PrintToString(entries[i]);
    }
    // Through the lock the last position seen, then the pointer where it went meanwhile.
    EXPECT_EQ(entries.at(static_cast<size_t>(lockedAt) + 5), Position(before));
    EXPECT_EQ(entries.back(), Position(during));
    EXPECT_TRUE(OtherWindows().empty());
}

TEST_F(LockedScreen, APlaybackGoesOnToItsEndWithItsMovesRefusedAndNoFailureBox)
{
    const std::vector<std::wstring> recorded = Record({{200, 200}, {220, 240}, {260, 280}, {300, 320}});
    ASSERT_FALSE(recorded.empty());
    ::SetEvent(locked.get());
    MovePointer(700, 700);
    ClickControl(play);
    HWND stopPlaying = FindControl(window, L"Button", L"Zastav pusť to");
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(stopPlaying) != FALSE; })) << "the playback did not start";
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(play) != FALSE && !::IsWindowEnabled(stopPlaying); }))
        << "the playback did not end";
    POINT at{};
    ::GetCursorPos(&at);
    EXPECT_EQ(Position(at), L"700,700") << "the pointer moved while it could not be moved";
    EXPECT_EQ(OtherWindows(), std::vector<std::wstring>{});
    ::ResetEvent(locked.get());
}

}  // namespace
}  // namespace e2e
