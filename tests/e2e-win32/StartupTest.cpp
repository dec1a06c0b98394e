// The program's main window right after start-up, as a person finds it, however it was started.
#include "Ending.h"
#include "Harness.h"
#include "Keyboard.h"

#include <gtest/gtest.h>

#include <commctrl.h>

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
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    HWND list = FindControls(main, WC_LISTVIEWW).at(0);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(main) == list; }))
        << "the focus is on a window of class " << [&] {
               const std::wstring name = ClassName(FocusOf(main));
               return std::string(name.begin(), name.end());
           }();

    struct Expected {
        const wchar_t* className;
        const wchar_t* text;
        bool enabled;
    };
    for (const Expected& row : {Expected{L"Button", L"Jdi", true}, Expected{L"Button", L"Zastav jdění", false},
                                Expected{L"Button", L"Pusť to", false}, Expected{L"Button", L"Zastav pusť to", false},
                                Expected{L"Button", L"Smazat", true}, Expected{L"Button", L"&Help", true},
                                Expected{L"Button", L"Schovat po pusť to", true},
                                Expected{L"Button", L"Pouštět dokola", true}}) {
        HWND control = FindControl(main, row.className, row.text);
        const std::string name(row.text, row.text + wcslen(row.text));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(::IsWindowEnabled(control) != FALSE, row.enabled) << name;
        if (::GetWindowLongPtrW(control, GWL_STYLE) & BS_CHECKBOX)
            EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0), BST_UNCHECKED) << name;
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
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    // A round trip through the program's thread: its first showing is done.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_EQ(::IsIconic(main) != FALSE, row.iconic);
    EXPECT_EQ(::IsZoomed(main) != FALSE, row.zoomed);
    if (row.takesTheForeground) {
        EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == main; }));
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
