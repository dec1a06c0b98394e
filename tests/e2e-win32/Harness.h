// The Windows end-to-end tests' hands and eyes: start the program, find its windows and controls,
// read them back through window messages (another process's list view through memory in that
// process), drive them with SendInput and button messages, and watch the pointer. Everything is
// user32 and kernel32, so the same tests run under Wine and on Windows.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// Where the program under test is: --program=PATH on the test's command line.
const std::wstring& ProgramPath();
void SetProgramPath(std::wstring path);

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Polls until the condition holds, and fails the test when the time is up: the failure says what
// was waited for and, when `seen` is given, what it shows of the state last seen. The deadline is
// generous: on a machine busy with other work ticks come late, and it is only reached when
// something is wrong.
[[nodiscard]] testing::AssertionResult WaitFor(const std::function<bool()>& condition, const std::string& what,
                                               const std::function<std::string()>& seen = {},
                                               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The program under test, started with CreateProcess; ended (if still running) with the object.
// Its standard output and standard error go to a file of the test's, which a failure can show.
class Process {
public:
    // showCommand: what STARTUPINFO asks of the first window (SW_SHOWNORMAL, SW_SHOWMAXIMIZED...).
    explicit Process(const std::wstring& path, const std::wstring& arguments = L"", int showCommand = SW_SHOWNORMAL);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.get(); }
    // The exit code once the process has ended within the time, otherwise nothing.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // What the program has written to its standard output and error so far.
    std::string Output() const;

private:
    std::wstring outputPath_;
    UniqueHandle output_;
    UniqueHandle process_;
    DWORD id_ = 0;
};

// The title the system gives a program that sets none, which captions its failure boxes: its
// file's name without folder, cut at the first dot, every letter after the first in lower case
// ("mivoro-toy.exe": "mivoro-toy"); not the main window's caption.
std::wstring ApplicationTitle(const std::wstring& programPath);
// A file that lies next to the tests' own program.
std::wstring NextToTheTests(const std::wstring& fileName);
// Loads the library into the running process (LoadLibraryW on a thread of its own there, as test
// and debugging tools do); says whether it loaded.
bool LoadLibraryInto(const Process& process, const std::wstring& libraryPath);

// The process's top-level window with that caption, waiting for it to appear; null if none came.
HWND FindTopLevelWindow(DWORD processId, const std::wstring& caption,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20));
// The main window's control of that component name ("Button1", "ListBox1"), as the window's table
// of controls gives it; null if there is none. A Win32 control carries no component name: it is
// found by the class its kind makes and the text the table gives it.
HWND FindControl(HWND mainWindow, const char* name);
// The window's descendant of that class whose text is text, in windows that have no table of
// their own (the about window, the system's message boxes); null if there is none.
HWND FindControlByText(HWND window, const std::wstring& className, const std::wstring& text);
// The window's descendants of that class, in the order of the window's child list.
std::vector<HWND> FindControls(HWND window, const std::wstring& className);

std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
RECT WindowRect(HWND window);
// The control's rectangle in its parent's client coordinates.
RECT RectInParent(HWND control);
RECT ClientRect(HWND window);
// The process's top-level windows that are visible: a program with none has no taskbar button.
std::vector<HWND> VisibleTopLevelWindows(DWORD processId);
// "x,y", as the program writes a position.
std::wstring Position(POINT at);
// UTF-8, for failure messages.
std::string Narrow(const std::wstring& text);
// What a failure message shows of a window: its caption, whether it is visible and enabled, each
// button's text and state, and for each list view its count and last entries.
std::string DescribeWindow(HWND window);

// Another process's list view, read as Windows UI tests read one: the count by message, each text
// through a buffer in the list's own process.
class RemoteListView {
public:
    explicit RemoteListView(HWND list);
    ~RemoteListView();
    RemoteListView(const RemoteListView&) = delete;
    RemoteListView& operator=(const RemoteListView&) = delete;

    int Count() const;
    std::wstring Text(int index) const;
    std::vector<std::wstring> Texts() const;

private:
    HWND list_;
    UniqueHandle process_;
    void* remote_ = nullptr;
};

// Input as a person makes it, through SendInput: it reaches whatever window is under the pointer
// or has the focus, in any process. Buttons are numbered as X numbers them: 1 the left, 3 the
// right.
void MovePointer(POINT to);
POINT Pointer();
// The centre of a control (or a window), on the screen.
POINT ControlCentre(HWND control);
// Moves there and clicks a button in one input: the pointer moves with the press and again with
// the release, so nothing can move it between. A click made of a move and then a press can land
// elsewhere under Wine: its X11 driver in the program takes in the pointer's entry into a newly
// mapped window when the program next looks for messages, with the place the pointer had then,
// and puts the pointer back there in between (seen in 9 of 20 openings of the about window under
// the pointer).
void QuickClick(POINT at, int button = 1);
// Clicks a control as a person does: the real pointer to its centre, and a click there.
void ClickControl(HWND control, int button = 1);
// Presses and releases a button where the pointer is, in one input.
void TapButton(int button);
void SetButton(int button, bool down);
void TapKey(WORD virtualKey);
// A key's press and its release in one SendInput, as macro tools and remote-control programs send
// them: both are in the system's input before any program looks.
void QuickTap(WORD virtualKey);

// Samples the pointer's position every millisecond from a thread of its own, from construction
// until Stop.
class PointerSampler {
public:
    struct Sample {
        double ms;  // since the sampler started
        POINT at;
    };
    PointerSampler();
    ~PointerSampler();
    // What it has sampled so far, while it goes on.
    std::vector<Sample> Samples() const;
    std::vector<Sample> Stop();

private:
    void Run();
    mutable std::mutex mutex_;
    std::vector<Sample> samples_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A window of the test's own that records the presses that reach it, in screen coordinates: a
// witness of clicks that another program replays.
class ClickWitness {
public:
    struct Press {
        bool left;
        POINT at;
    };
    explicit ClickWitness(const RECT& screenRect);
    ~ClickWitness();
    HWND Handle() const { return window_; }
    // Dispatches the test thread's messages, which the witness's presses come in.
    void Pump(std::chrono::milliseconds duration);
    const std::vector<Press>& Presses() const { return presses_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
    std::vector<Press> presses_;
};

}  // namespace e2e
