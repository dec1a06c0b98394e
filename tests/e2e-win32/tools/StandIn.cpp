// A small Win32 program in the program's place, so that the end-to-end harness is itself tested
// before the program runs on Windows: a window captioned "Mivoro toy" with a list and buttons laid
// out as the main window's, that records the pointer into the list every 10 ms from "Jdi" until
// "Zastav jdění" or K, and plays the list back from "Pusť to", replaying left presses. Started with
// --fail-with=TEXT it only writes TEXT on standard error and ends with exit code 3, as a program of
// the windows subsystem that fails at its start.
#include "vcl/win32/PeriodicTick.h"
#include "vcl/win32/ReflectedControl.h"
#include "vcl/win32/TextListView.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>

using namespace vcl::win32;

namespace {

enum ControlId { ListId = 100, RecordId, StopId, PlayId };

struct StandIn {
    HWND window = nullptr;
    HWND record = nullptr, stop = nullptr, play = nullptr;
    vcl::TextStore lines;
    std::unique_ptr<TextListView> list;
    std::unique_ptr<PeriodicTick> recorder, player;
    bool leftHeld = false;
    size_t playIndex = 0;
};
StandIn app;

std::string PointerText()
{
    POINT at{};
    ::GetCursorPos(&at);
    return std::to_string(at.x) + "," + std::to_string(at.y);
}

void SetButtons(bool recording)
{
    ::EnableWindow(app.record, !recording);
    ::EnableWindow(app.stop, recording);
    ::EnableWindow(app.play, !recording);
}

void RecordTick()
{
    if (::GetAsyncKeyState('K') != 0) {
        app.recorder->Stop();
        SetButtons(false);
        return;
    }
    const bool left = ::GetAsyncKeyState(VK_LBUTTON) != 0;
    const std::string position = PointerText();
    app.list->Append(position);
    if (left && !app.leftHeld)
        app.list->Append(position + "lklik");
    app.leftHeld = left && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

void PlayTick()
{
    if (app.playIndex >= app.list->Count()) {
        app.player->Stop();
        app.playIndex = 0;
        ::EnableWindow(app.play, TRUE);
        return;
    }
    const std::string entry(app.list->Line(app.playIndex++));
    if (entry.find("lklik") != std::string::npos) {
        ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        return;
    }
    const size_t comma = entry.find(',');
    ::SetCursorPos(std::stoi(entry.substr(0, comma)), std::stoi(entry.substr(comma + 1)));
}

// A length of the 96-DPI design at the system's DPI.
int Scaled(int designed)
{
    return ::MulDiv(designed, static_cast<int>(::GetDpiForSystem()), 96);
}

HWND MakeButton(const wchar_t* text, int id, int x, int y, int width)
{
    return ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             Scaled(x), Scaled(y), Scaled(width), Scaled(25), app.window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (message == WM_NOTIFY && ReflectedControl::Reflect(message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        if (LOWORD(wParam) == RecordId) {
            SetButtons(true);
            app.leftHeld = (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
            // Presses and K from before the recording do not count.
            ::GetAsyncKeyState('K');
            app.recorder->Start(10);
        } else if (LOWORD(wParam) == StopId) {
            app.recorder->Stop();
            SetButtons(false);
        } else if (LOWORD(wParam) == PlayId) {
            ::EnableWindow(app.play, FALSE);
            app.player->Start(10);
        }
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int showCommand)
{
    constexpr wchar_t FailWith[] = L"--fail-with=";
    if (std::wcsncmp(arguments, FailWith, std::size(FailWith) - 1) == 0) {
        std::fprintf(stderr, "%ls\n", arguments + std::size(FailWith) - 1);
        return 3;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Mivoro.StandIn";
    ::RegisterClassExW(&windowClass);

    // The design is for 96 pixels per inch; the place stays, the sizes follow the system's DPI.
    // The client area as designed (440 × 193 outside, less a frame of 8 × 27), in the system's
    // frame at its DPI.
    RECT outer{0, 0, Scaled(432), Scaled(166)};
    ::AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0, ::GetDpiForSystem());
    app.window = ::CreateWindowExW(0, L"Mivoro.StandIn", L"Mivoro toy", WS_OVERLAPPEDWINDOW, 192, 107,
                                   outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                                   nullptr);
    app.list = std::make_unique<TextListView>(app.window, ListId, RECT{0, Scaled(8), Scaled(121), Scaled(8) + Scaled(97)}, app.lines);
    app.record = MakeButton(L"Jdi", RecordId, 128, 8, 75);
    app.stop = MakeButton(L"Zastav jdění", StopId, 128, 40, 75);
    app.play = MakeButton(L"Pusť to", PlayId, 304, 8, 75);
    ::EnableWindow(app.stop, FALSE);
    ::EnableWindow(app.play, FALSE);
    app.recorder = std::make_unique<PeriodicTick>(&RecordTick);
    app.player = std::make_unique<PeriodicTick>(&PlayTick);

    ::ShowWindow(app.window, showCommand);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    app.recorder.reset();
    app.player.reset();
    app.list.reset();
    return static_cast<int>(message.wParam);
}
