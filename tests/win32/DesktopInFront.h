// The desktop's window, another program's, in front while a test sends input with SendInput and
// waits for its Raw Input: only a listener that hears input whatever window has the focus hears
// it. And it stays in front: a window of the test's own there would lose the foreground to the
// desktop whenever Wine's X11 driver saw the X input focus leave it, at any moment of the test, and
// input sent while the desktop took over, before it had the keyboard focus, reached no Raw Input
// listener at all.
#pragma once

#include <windows.h>

// Says whether the desktop came in front with the keyboard focus, which its own thread gives it.
inline bool PutDesktopInFront()
{
    const HWND desktop = ::GetDesktopWindow();
    ::SetForegroundWindow(desktop);
    for (int round = 0; round < 400; ++round) {
        GUITHREADINFO front{};
        front.cbSize = sizeof front;
        if (::GetForegroundWindow() == desktop &&
            ::GetGUIThreadInfo(::GetWindowThreadProcessId(desktop, nullptr), &front) && front.hwndFocus == desktop)
            return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, 0);
    }
    return false;
}
