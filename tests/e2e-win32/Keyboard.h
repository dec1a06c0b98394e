// The keyboard as a person uses it on another program's windows: chords through SendInput, the
// foreground window, and the control that has the focus.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace e2e {

// Presses the keys in order and releases them in reverse: Alt+H, Shift+Tab.
void TapChord(std::initializer_list<WORD> keys);
// Makes the window the foreground one, as a click on its caption would, and waits until it is.
testing::AssertionResult BringToForeground(HWND window);
// The window that has the keyboard focus in the thread of that window (another process's).
HWND FocusOf(HWND window);
// The active window of the thread of that window.
HWND ActiveOf(HWND window);
// What a failure says of a control: "Button Jdi", "SysListView32 ", "nothing".
std::string DescribeControl(HWND control);
// What a failure says of where input goes: the pointer and the control under it, the foreground
// window, and in the thread of that window its active window, focus and mouse capture.
std::string DescribeInput(HWND window);

}  // namespace e2e
