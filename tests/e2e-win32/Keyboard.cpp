#include "Keyboard.h"

#include "Harness.h"

#include <vector>

namespace e2e {
namespace {

GUITHREADINFO ThreadInfoOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
    return info;
}

}  // namespace

void TapChord(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        --key;
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(*key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

testing::AssertionResult BringToForeground(HWND window)
{
    return WaitFor(
        [&] {
            if (::GetForegroundWindow() == window)
                return true;
            ::SetForegroundWindow(window);
            return false;
        },
        DescribeControl(window) + " is the foreground window",
        [] { return "the foreground " + DescribeControl(::GetForegroundWindow()); });
}

HWND FocusOf(HWND window)
{
    return ThreadInfoOf(window).hwndFocus;
}

HWND ActiveOf(HWND window)
{
    return ThreadInfoOf(window).hwndActive;
}

std::string DescribeControl(HWND control)
{
    if (!control)
        return "nothing";
    return "\"" + Narrow(ClassName(control) + L" " + WindowText(control)) + "\"";
}

std::string DescribeInput(HWND window)
{
    POINT pointer{};
    ::GetCursorPos(&pointer);
    const HWND under = ::WindowFromPoint(pointer);
    const GUITHREADINFO thread = ThreadInfoOf(window);
    return "the pointer at " + Narrow(Position(pointer)) + " over " + DescribeControl(under) + " in " +
           DescribeControl(under ? ::GetAncestor(under, GA_ROOT) : nullptr) + "; the foreground " +
           DescribeControl(::GetForegroundWindow()) + "; in the window's thread the active window " +
           DescribeControl(thread.hwndActive) + ", the focus " + DescribeControl(thread.hwndFocus) + ", the capture " +
           DescribeControl(thread.hwndCapture);
}

}  // namespace e2e
