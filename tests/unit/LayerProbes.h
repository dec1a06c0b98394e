// What a test of the component layer's contract needs from the platform beneath it: the user's
// own click and keys, a look at the system's timer behind a TTimer, and the list box as its
// readers and its user see it. One implementation per platform:
// QtLayerProbes.cpp here, tests/win32/LayerProbes.cpp for the Win32 layer.
#pragma once

#include "vcl/Types.h"

#include <cstdint>
#include <string>

namespace vcl {
class TButton;
class TForm;
class TListBox;
class TTimer;
}  // namespace vcl

namespace probe {

// Clicks the button as the user does, through the system's own handling of a click (which a
// disabled button ignores), and returns once the click has been handled.
void UserClick(vcl::TButton& button);

// A key pressed and released where the keyboard focus is, as the user types it (with Shift held
// when shift), through the window's own handling of keys; handled when this returns.
enum class Key { Tab, Enter, KeypadEnter, Space, Escape };
void Type(Key key, bool shift = false);

// Whether the system's timer behind timer runs, at which period in milliseconds (0 when it does
// not), and which start of it runs: another number after every restart.
bool SystemTimerRunning(const vcl::TTimer& timer);
int SystemTimerPeriod(const vcl::TTimer& timer);
std::uintptr_t SystemTimerStart(const vcl::TTimer& timer);

// While it lives, the system has no timer to give timer (on Qt for good after: a timer given to a
// thread that never runs cannot be taken back).
class SystemTimerRefused {
public:
    explicit SystemTimerRefused(vcl::TTimer& timer);
    ~SystemTimerRefused();
    SystemTimerRefused(const SystemTimerRefused&) = delete;
    SystemTimerRefused& operator=(const SystemTimerRefused&) = delete;

private:
    void* restore_ = nullptr;
};

// The monitor a form is on, and a form's window moved as the user drags it: its outer top-left
// placed there. Counted from the primary monitor's top-left corner.
vcl::TRect MonitorOf(const vcl::TForm& form);
void UserMoves(vcl::TForm& form, vcl::TPoint topLeft);

// The list box's view as its readers (a screen reader, another program) find it: how many lines
// it has, and the text of one.
int ReaderCount(vcl::TListBox& list);
std::string ReaderText(vcl::TListBox& list, int line);
// Returns once the view has heard of every line the list holds. Where it hears of lines below
// the lines that show a moment after they came (Qt), that is within the catch-up time; where
// a reader or the user finds every line at once (Win32), at once.
void AwaitShown(vcl::TListBox& list);
// The first line in view, and how many lines a page shows.
int TopLine(vcl::TListBox& list);
int LinesPerPage(vcl::TListBox& list);

// How the user, or the program, goes down the list.
enum class Reach { EndKey, ScrollBarPagedDownToTheEnd, LineBroughtIntoView };
void GoDown(vcl::TListBox& list, Reach how, int line);

}  // namespace probe
