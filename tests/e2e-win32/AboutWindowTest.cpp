// The program's about window, opened by the help button: owned by the main window and modal to
// it, centred at first and then where it was left, Escape inert, OK closing it, and a recording
// going on behind it.
#include "Ending.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace e2e {
namespace {

class AboutWindow : public testing::Test {
protected:
    void SetUp() override
    {
        process = std::make_unique<Process>(ProgramPath());
        main = FindTopLevelWindow(process->Id(), L"Mivoro toy");
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
        help = FindControl(main, L"Button", L"&Help");
        ASSERT_NE(help, nullptr);
    }
    void TearDown() override
    {
        if (about && ::IsWindowVisible(about))
            ClickControl(FindControl(about, L"Button", L"OK"));
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        if (process)
            EXPECT_TRUE(EndedCleanly(*process));
    }

    void Open()
    {
        ClickControl(help);
        about = FindTopLevelWindow(process->Id(), L"O programu");
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) != FALSE; }));
    }

    std::unique_ptr<Process> process;
    HWND main = nullptr, help = nullptr, about = nullptr;
};

TEST_F(AboutWindow, IsOwnedByTheMainWindowWhichTakesNoInputWhileItIsOpen)
{
    Open();
    EXPECT_EQ(::GetWindow(about, GW_OWNER), main);
    EXPECT_FALSE(::IsWindowEnabled(main));
    HWND ok = FindControl(about, L"Button", L"OK");
    ASSERT_NE(ok, nullptr);
    ClickControl(ok);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) == FALSE; }));
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(main) != FALSE; }));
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
    ASSERT_TRUE(WaitUntil([&] { return WindowRect(about).left == moved.x && WindowRect(about).top == moved.y; }));
    ClickControl(FindControl(about, L"Button", L"OK"));
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) == FALSE; }));
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(main) != FALSE; }));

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
    ::SetForegroundWindow(about);
    TapKey(VK_ESCAPE);
    ::Sleep(300);
    EXPECT_TRUE(::IsWindowVisible(about));
}

TEST_F(AboutWindow, ARecordingGoesOnBehindIt)
{
    HWND record = FindControl(main, L"Button", L"Jdi");
    ASSERT_NE(record, nullptr);
    ClickControl(record);
    HWND list = FindControls(main, WC_LISTVIEWW).at(0);
    RemoteListView lines(list);
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() > 0; }));
    Open();
    const int before = lines.Count();
    EXPECT_TRUE(WaitUntil([&] { return lines.Count() >= before + 10; })) << "the recording stopped behind the window";
}

}  // namespace
}  // namespace e2e
