// The program's about window, opened by the help button: owned by the main window and modal to
// it, centred at first and then where it was left, Escape inert, OK closing it, and a recording
// going on behind it.
#include "Harness.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace e2e {
namespace {

class AboutWindow : public MainWindow {
protected:
    void Open()
    {
        ClickControl(FindControl(window, "BitBtn1"));
        about = FindTopLevelWindow(process->Id(), L"O programu");
        ASSERT_NE(about, nullptr) << "the click on the help button opened no about window\n" << DescribeProgram();
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) != FALSE; }, "the about window shows"));
    }
    void CloseWithOk()
    {
        ClickControl(FindControlByText(about, L"Button", L"OK"));
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) == FALSE && ::IsWindowEnabled(window) != FALSE; },
                            "OK closes the about window and the main window takes input again"));
    }

    HWND about = nullptr;
};

TEST_F(AboutWindow, IsOwnedByTheMainWindowWhichTakesNoInputWhileItIsOpen)
{
    Open();
    EXPECT_EQ(::GetWindow(about, GW_OWNER), window);
    EXPECT_FALSE(::IsWindowEnabled(window));
    CloseWithOk();
}

TEST_F(AboutWindow, OpensInTheMiddleOfTheScreenAndThenWhereItWasLeft)
{
    Open();
    const RECT first = WindowRect(about);
    const int width = first.right - first.left, height = first.bottom - first.top;
    EXPECT_EQ(first.left, std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2));
    EXPECT_EQ(first.top, std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2));

    // Moved as a person drags it, then closed with OK.
    const POINT moved{first.left - 170, first.top + 130};
    ::SetWindowPos(about, nullptr, moved.x, moved.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { return WindowRect(about).left == moved.x && WindowRect(about).top == moved.y; },
                        "the about window is at " + Narrow(Position(moved))));
    ASSERT_NO_FATAL_FAILURE(CloseWithOk());

    Open();
    const RECT again = WindowRect(about);
    EXPECT_EQ(again.left, moved.x);
    EXPECT_EQ(again.top, moved.y);
    EXPECT_EQ(again.right - again.left, width);
    EXPECT_EQ(again.bottom - again.top, height);
}

TEST_F(AboutWindow, EscapeLeavesItOpen)
{
    Open();
    ASSERT_TRUE(BringToForeground(about));
    HWND ok = FindControlByText(about, L"Button", L"OK");
    const std::vector<HWND> texts = FindControls(about, L"Edit");
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(about) == texts[0]; }, "the focus is on the about window's text"));
    // Escape, then Tab: the window takes its keys in order, so once Tab has moved the focus to OK,
    // Escape has been handled before it.
    TapKey(VK_ESCAPE);
    TapKey(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(about) || FocusOf(about) == ok; },
                        "Tab moves the focus to OK after Escape"));
    EXPECT_TRUE(::IsWindowVisible(about)) << "Escape closed the about window";
}

TEST_F(AboutWindow, ARecordingGoesOnBehindIt)
{
    ClickControl(record);
    ASSERT_TRUE(ButtonsBecome({{record, false}, {stop, true}})) << "the recording did not start";
    Open();
    EXPECT_TRUE(WaitForMoreEntries(10)) << "the recording stopped behind the window";
}

}  // namespace
}  // namespace e2e
