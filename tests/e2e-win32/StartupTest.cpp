// The program's main window right after start-up, as a person finds it, however it was started.
#include "Ending.h"
#include "Harness.h"
#include "Keyboard.h"

#include "app/MainWindowControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace e2e {
namespace {

TEST(Startup, TheListHasTheFocusAndOnlyTheControlsThatStartSomethingAreEnabled)
{
    Process process(ProgramPath());
    HWND main = FindTopLevelWindow(process.Id(), L"Mivoro toy");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(main) != FALSE; }, "the main window shows"));
    HWND list = FindControl(main, "ListBox1");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(main) == list; }, "the list has the focus",
                        [&] { return "the focus on " + DescribeControl(FocusOf(main)); }));

    for (const app::Placement& row : app::MainWindowControls) {
        HWND control = FindControl(main, row.name);
        ASSERT_NE(control, nullptr) << row.name << "\n" << DescribeWindow(main);
        EXPECT_EQ(::IsWindowEnabled(control) != FALSE, row.enabled) << row.name;
        if (ClassName(control) == L"Button" && (::GetWindowLongPtrW(control, GWL_STYLE) & BS_CHECKBOX))
            EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0), BST_UNCHECKED) << row.name;
    }
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndedCleanly(process));
}

// The first showing follows the show command the program was started with, and one that does not
// activate leaves the foreground with the window that had it.
struct StartedAs {
    int showCommand;
    const char* name;
    bool iconic;
    bool zoomed;
    bool takesTheForeground;
};

void PrintTo(const StartedAs& row, std::ostream* out)
{
    *out << row.name;
}

class StartupShowCommand : public testing::TestWithParam<StartedAs> {};

TEST_P(StartupShowCommand, TheMainWindowShowsAsTheProgramWasStarted)
{
    const StartedAs& row = GetParam();
    ClickWitness starter(RECT{700, 600, 900, 700});
    ASSERT_TRUE(BringToForeground(starter.Handle()));
    Process process(ProgramPath(), L"", row.showCommand);
    HWND main = FindTopLevelWindow(process.Id(), L"Mivoro toy");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(main) != FALSE; }, "the main window shows"));
    // A round trip through the program's thread: its first showing is done.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_EQ(::IsIconic(main) != FALSE, row.iconic);
    EXPECT_EQ(::IsZoomed(main) != FALSE, row.zoomed);
    if (row.takesTheForeground) {
        EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == main; }, "the main window is the foreground window",
                            [] { return "the foreground " + DescribeControl(::GetForegroundWindow()); }));
    } else {
        EXPECT_EQ(::GetForegroundWindow(), starter.Handle())
            << "the foreground is " << testing::PrintToString(WindowText(::GetForegroundWindow()));
        EXPECT_NE(ActiveOf(main), main);
    }
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndedCleanly(process));
}

INSTANTIATE_TEST_SUITE_P(Commands, StartupShowCommand,
                         testing::Values(StartedAs{SW_SHOWMINNOACTIVE, "MinimizedInTheBackground", true, false, false},
                                         StartedAs{SW_SHOWNOACTIVATE, "InTheBackground", false, false, false},
                                         StartedAs{SW_SHOWMAXIMIZED, "Maximized", false, true, true},
                                         StartedAs{SW_SHOWNORMAL, "Normal", false, false, true}),
                         [](const testing::TestParamInfo<StartedAs>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
