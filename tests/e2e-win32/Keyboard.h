// The keyboard as a person uses it on another program's windows: chords through SendInput, the
// foreground window, and the control that has the focus.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace e2e {

// Presses the keys in order and releases them in reverse: Alt+H, Shift+Tab.
void TapChord(std::initializer_list<WORD> keys);
// Makes the window the foreground one, as a click on its caption would; says whether it became so.
bool BringToForeground(HWND window);
// The window that has the keyboard focus in the thread of that window (another process's).
HWND FocusOf(HWND window);
// The active window of the thread of that window.
HWND ActiveOf(HWND window);

}  // namespace e2e
