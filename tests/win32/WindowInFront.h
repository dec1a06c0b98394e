// A small window of the test's own in front while a test sends input with SendInput and waits for
// its Raw Input. Under Wine, in shuffled runs after tests that had shown and destroyed windows of
// their own, injected clicks reached no Raw Input listener, RIDEV_INPUTSINK or not; with a window
// of the test's in front they came again.
#pragma once

#include <windows.h>

class WindowInFront {
public:
    WindowInFront()
        : window_(::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr))
    {
        if (window_)
            ::SetForegroundWindow(window_);
    }
    ~WindowInFront()
    {
        if (window_)
            ::DestroyWindow(window_);
    }
    WindowInFront(const WindowInFront&) = delete;
    WindowInFront& operator=(const WindowInFront&) = delete;

    bool InFront() const { return window_ && ::GetForegroundWindow() == window_; }

private:
    HWND window_;
};
