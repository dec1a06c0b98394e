// A failure as the user meets it: the system refuses the program a timer when "Jdi" asks for one
// (a library loaded into the program makes it so), and the program says so in a message box with
// the stop icon, captioned with its application title, leaves its buttons as they were and goes on.
#include "Harness.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

// The title the system gives a program that sets none: its file's name without folder, cut at the
// first dot, every letter after the first in lower case ("mivoro-toy.exe": "mivoro-toy"); not the
// main window's caption.
std::wstring ApplicationTitle(const std::wstring& programPath)
{
    std::wstring name = programPath.substr(programPath.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.find(L'.'));
    if (name.size() > 1)
        ::CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return name;
}

class FailureBox : public MainWindow {};

TEST_F(FailureBox, ARefusedTimerIsReportedUnderTheApplicationTitleAndTheProgramGoesOn)
{
    ASSERT_TRUE(LoadLibraryInto(*process, NextToTheTests(L"mivoro-timer-refusal.dll")))
        << "the library that refuses timers did not load into the program";
    ClickControl(record);

    const std::wstring title = ApplicationTitle(ProgramPath());
    HWND box = FindTopLevelWindow(process->Id(), title, std::chrono::seconds(10));
    ASSERT_NE(box, nullptr) << "no failure box";
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(box) != FALSE; }));
    EXPECT_EQ(ClassName(box), L"#32770");
    EXPECT_EQ(::GetWindow(box, GW_OWNER), window);
    EXPECT_NE(FindControl(box, L"Static", L"Not enough timers available."), nullptr)
        << "the message, with its full stop, is not in the box";
    int icons = 0;
    for (HWND control : FindControls(box, L"Static")) {
        if ((::GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && ::IsWindowVisible(control) &&
            ::SendMessageW(control, STM_GETICON, 0, 0) != 0)
            ++icons;
    }
    EXPECT_EQ(icons, 1) << "no icon in the box";
    const std::vector<HWND> buttons = FindControls(box, L"Button");
    std::vector<std::wstring> shown;
    for (HWND button : buttons) {
        if (::IsWindowVisible(button))
            shown.push_back(WindowText(button));
    }
    EXPECT_EQ(shown, std::vector<std::wstring>{L"OK"});

    // The start failed before any button changed, and nothing records.
    EXPECT_TRUE(::IsWindowEnabled(record));
    EXPECT_FALSE(::IsWindowEnabled(stop));
    EXPECT_FALSE(::IsWindowEnabled(play));
    EXPECT_EQ(RemoteListView(list).Count(), 0);

    ClickControl(FindControl(box, L"Button", L"OK"));
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); })) << "OK did not close the box";
    // The program goes on: its window takes clicks again, and the next refusal is reported too.
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(window) != FALSE; }));
    ClickControl(record);
    HWND again = FindTopLevelWindow(process->Id(), title, std::chrono::seconds(10));
    ASSERT_NE(again, nullptr) << "the second refusal was not reported";
    ClickControl(FindControl(again, L"Button", L"OK"));
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(again) || !::IsWindowVisible(again); }));

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(process->WaitForExit().value_or(~0u), 0u);
}

}  // namespace
}  // namespace e2e
