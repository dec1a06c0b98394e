// The program's main window right after start-up, as a person finds it.
#include "Harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>

namespace e2e {
namespace {

HWND FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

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
    EXPECT_EQ(process.WaitForExit().value_or(~0u), 0u);
}

}  // namespace
}  // namespace e2e
