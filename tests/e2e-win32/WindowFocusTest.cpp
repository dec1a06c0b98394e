// Which window has the keyboard and where windows open, when the program is not alone: a failure
// box owned by the program's window also while another program is in front; a playback ending
// behind the open about window leaves it the keyboard; the about window back on the main window's
// monitor at every opening.
#include "Harness.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <type_traits>
#include <string>

namespace e2e {
namespace {

class WindowFocus : public MainWindow {
protected:
    HWND OpenAbout()
    {
        ClickControl(FindControl(window, "BitBtn1"));
        HWND about = FindTopLevelWindow(process->Id(), L"O programu");
        EXPECT_NE(about, nullptr) << "the click on the help button opened no about window\n" << DescribeProgram();
        if (about)
            EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) != FALSE; }, "the about window shows"));
        return about;
    }
    void CloseAbout(HWND about)
    {
        ClickControl(FindControlByText(about, L"Button", L"OK"));
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) == FALSE && ::IsWindowEnabled(window); },
                            "OK closes the about window and the main window takes input again"));
    }
};

TEST_F(WindowFocus, AFailureBoxIsOwnedByTheMainWindowWhileAnotherWindowIsInFront)
{
    // Another program's window in front, of the usual kind (not topmost).
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&::DestroyWindow)> other(
        ::CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 500, 300, 200,
                          nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr),
        &::DestroyWindow);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(BringToForeground(other.get()));
    ASSERT_TRUE(LoadLibraryInto(*process, NextToTheTests(L"mivoro-timer-refusal.dll")));
    // "Jdi" clicked without the program coming to the front, as an accessibility tool's invoke
    // does (a button's BM_CLICK would activate it): the button's notification to its window.
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(record), BN_CLICKED), reinterpret_cast<LPARAM>(record));
    HWND box = FindTopLevelWindow(process->Id(), ApplicationTitle(ProgramPath()), std::chrono::seconds(10));
    ASSERT_NE(box, nullptr) << "no failure box\n" << DescribeProgram();
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(box) != FALSE; }, "the failure box shows"));
    EXPECT_EQ(::GetWindow(box, GW_OWNER), window) << "the box is owned by "
                                                  << testing::PrintToString(WindowText(::GetWindow(box, GW_OWNER)));
    EXPECT_FALSE(::IsWindowEnabled(window)) << "the main window takes clicks while its box is open";
    ClickControl(FindControlByText(box, L"Button", L"OK"));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(box) && ::IsWindowEnabled(window); }, "OK closes the box"));
}

TEST_F(WindowFocus, APlaybackEndingBehindTheAboutWindowLeavesItTheKeyboard)
{
    ASSERT_FALSE(Record({{200, 200}, {240, 240}}).empty());
    // Looping, so that the about window opens while it plays; unticked then, the pass ends.
    HWND loop = FindControl(window, "CheckBox2");
    ::SendMessageW(loop, BM_SETCHECK, BST_CHECKED, 0);
    ClickControl(play);
    HWND stopPlaying = FindControl(window, "Button4");
    ASSERT_TRUE(ButtonsBecome({{stopPlaying, true}})) << "the playback did not start";
    HWND about = OpenAbout();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == about; }, "the about window is in the foreground"));
    ::SendMessageW(loop, BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(ButtonsBecome({{play, true}})) << "the playback did not end";
    // The main window was shown again: once the program's thread has handled what came before, the
    // about window keeps the foreground and the keyboard, looked at for a while.
    DWORD_PTR answer = 0;
    ASSERT_NE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer), 0)
        << "the program did not answer";
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        const HWND foreground = ::GetForegroundWindow();
        ASSERT_EQ(foreground, about) << "the foreground went to " << testing::PrintToString(WindowText(foreground));
        ::Sleep(10);
    }
    EXPECT_EQ(ActiveOf(about), about);
    const HWND focus = FocusOf(about);
    EXPECT_TRUE(focus && ::IsChild(about, focus)) << "the focus is on " << testing::PrintToString(WindowText(focus));
    EXPECT_TRUE(::IsWindowVisible(about));
    EXPECT_FALSE(::IsWindowEnabled(window));
    CloseAbout(about);
}

// The playback's clicks have made another program the foreground one: the window the playback
// ends by showing comes back on top of it, without taking its keyboard (Windows would refuse the
// foreground and flash the taskbar button instead).
TEST_F(WindowFocus, AHiddenPlaybackEndsWithTheWindowOnTopAndTheKeyboardLeftWhereItIs)
{
    ASSERT_FALSE(Record({{200, 200}, {240, 240}}).empty());
    HWND hide = FindControl(window, "CheckBox1");
    HWND loop = FindControl(window, "CheckBox2");
    ::SendMessageW(hide, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessageW(loop, BM_SETCHECK, BST_CHECKED, 0);
    ClickControl(play);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) == FALSE; }, "the window hides"));
    // Another program's window in front, of the usual kind (not topmost).
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&::DestroyWindow)> other(
        ::CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 500, 300, 200,
                          nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr),
        &::DestroyWindow);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(BringToForeground(other.get()));
    // Unticked, the pass ends and the window comes back.
    ::SendMessageW(loop, BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) && ::IsWindowEnabled(play); },
                        "the playback ends and the window comes back"));
    DWORD_PTR answer = 0;
    ASSERT_NE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer), 0)
        << "the program did not answer";
    EXPECT_EQ(::GetForegroundWindow(), other.get())
        << "the foreground went to " << testing::PrintToString(WindowText(::GetForegroundWindow()));
    bool above = false;
    for (HWND below = ::GetWindow(window, GW_HWNDNEXT); below; below = ::GetWindow(below, GW_HWNDNEXT))
        above = above || below == other.get();
    EXPECT_TRUE(above) << "the window came back below the one in front";
}

TEST_F(WindowFocus, TheAboutWindowReopensOnTheMainWindowsMonitor)
{
    HWND about = OpenAbout();
    ASSERT_NE(about, nullptr);
    // Left on a monitor that is no longer there.
    ::SetWindowPos(about, nullptr, 5000, 4000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { return WindowRect(about).left == 5000; }, "the about window is at x 5000"));
    // Out of the mouse's reach there: OK invoked as an accessibility tool invokes it, its click
    // posted to it.
    ::PostMessageW(FindControlByText(about, L"Button", L"OK"), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) == FALSE && ::IsWindowEnabled(window); },
                        "OK closes the about window and the main window takes input again"));
    about = OpenAbout();
    ASSERT_NE(about, nullptr);
    const RECT again = WindowRect(about);
    const HMONITOR lies = ::MonitorFromRect(&again, MONITOR_DEFAULTTONULL);
    EXPECT_EQ(lies, ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST))
        << "it opened at " << again.left << "," << again.top;
    MONITORINFO monitor{sizeof monitor};
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_LE(again.right, monitor.rcMonitor.right);
    EXPECT_LE(again.bottom, monitor.rcMonitor.bottom);
    CloseAbout(about);
}

}  // namespace
}  // namespace e2e
