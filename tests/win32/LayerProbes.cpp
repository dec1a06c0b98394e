#include "LayerProbes.h"

#include "vcl/Button.h"
#include "vcl/ListBox.h"
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/TimerImpl.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>

namespace probe {
namespace {

// The slot of this program's import table through which it calls function of dll, or null.
FARPROC* ImportSlot(const char* dll, const char* function)
{
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
         ++module) {
        if (::_stricmp(reinterpret_cast<const char*>(base + module->Name), dll) != 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0)
                return reinterpret_cast<FARPROC*>(&slots->u1.Function);
        }
    }
    return nullptr;
}

FARPROC Replace(FARPROC* slot, FARPROC with)
{
    DWORD protection = 0;
    ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    const FARPROC was = *slot;
    *slot = with;
    ::VirtualProtect(slot, sizeof *slot, protection, &protection);
    return was;
}

// What the system answers when its timer queue has no timer to give.
BOOL WINAPI NoTimerQueueTimer(PHANDLE, HANDLE, WAITORTIMERCALLBACK, PVOID, DWORD, DWORD, ULONG)
{
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

FARPROC* TimerQueueTimerSlot()
{
    static FARPROC* const slot = ImportSlot("kernel32.dll", "CreateTimerQueueTimer");
    return slot;
}

}  // namespace

void UserClick(vcl::TButton& button)
{
    // The button's own handling of a click; a disabled one ignores it, as it ignores the mouse.
    ::SendMessageW(button.Platform().window, BM_CLICK, 0, 0);
}

void Type(Key key, bool shift)
{
    HWND focus = ::GetFocus();
    if (!focus) {
        ADD_FAILURE() << "no control has the focus";
        return;
    }
    UINT code = VK_ESCAPE;
    switch (key) {
    case Key::Tab:
        code = VK_TAB;
        break;
    case Key::Enter:
    case Key::KeypadEnter:
        code = VK_RETURN;
        break;
    case Key::Space:
        code = VK_SPACE;
        break;
    case Key::Escape:
        break;
    }
    // Shift as the dialog manager reads it, for this thread, while the keys are handled.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE shiftWas = keys[VK_SHIFT];
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    // The key's messages as the system makes them (the keypad's Enter is an extended key), handed
    // to the forms as the program's loops hand what they take from the queue.
    const LPARAM down = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(code, MAPVK_VK_TO_VSC)) << 16) |
                        (key == Key::KeypadEnter ? LPARAM{1} << 24 : 0);
    const LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    MSG press{focus, WM_KEYDOWN, code, down, 0, {}};
    vcl::win32::DispatchToForms(press);
    if (HWND now = ::GetFocus())
        focus = now;
    MSG release{focus, WM_KEYUP, code, up, 0, {}};
    vcl::win32::DispatchToForms(release);
    // The characters the key made, which the loop would take next.
    MSG typed;
    while (::PeekMessageW(&typed, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE))
        vcl::win32::DispatchToForms(typed);
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = shiftWas;
    ::SetKeyboardState(keys);
}

bool SystemTimerRunning(const vcl::TTimer& timer)
{
    return timer.Platform().tick.Running();
}

int SystemTimerPeriod(const vcl::TTimer& timer)
{
    return static_cast<int>(timer.Platform().tick.Period());
}

std::uintptr_t SystemTimerStart(const vcl::TTimer& timer)
{
    return timer.Platform().tick.Run();
}

// Every timer of this program comes from the same call of the system, through its import table:
// the refusal holds for every timer while it lives.
SystemTimerRefused::SystemTimerRefused(vcl::TTimer&)
{
    FARPROC* slot = TimerQueueTimerSlot();
    if (!slot) {
        ADD_FAILURE() << "CreateTimerQueueTimer is not among this program's imports";
        return;
    }
    restore_ = reinterpret_cast<void*>(Replace(slot, reinterpret_cast<FARPROC>(&NoTimerQueueTimer)));
}

SystemTimerRefused::~SystemTimerRefused()
{
    if (restore_)
        Replace(TimerQueueTimerSlot(), reinterpret_cast<FARPROC>(restore_));
}

vcl::TRect MonitorOf(const vcl::TForm& form)
{
    MONITORINFO monitor{sizeof monitor};
    ::GetMonitorInfoW(::MonitorFromWindow(vcl::win32::WindowOf(form), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& rect = monitor.rcMonitor;
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void UserMoves(vcl::TForm& form, vcl::TPoint topLeft)
{
    ::SetWindowPos(vcl::win32::WindowOf(form), nullptr, topLeft.x, topLeft.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ReaderCount(vcl::TListBox& list)
{
    return static_cast<int>(::SendMessageW(list.Platform().window, LVM_GETITEMCOUNT, 0, 0));
}

std::string ReaderText(vcl::TListBox& list, int line)
{
    // As another program reads it: the list view's own answer, no more than 63 characters.
    wchar_t buffer[64] = L"";
    LVITEMW item{};
    item.pszText = buffer;
    item.cchTextMax = 64;
    ::SendMessageW(list.Platform().window, LVM_GETITEMTEXTW, line, reinterpret_cast<LPARAM>(&item));
    std::string text;
    for (const wchar_t* at = buffer; *at; ++at)
        text += static_cast<char>(*at);
    return text;
}

void AwaitShown(vcl::TListBox&)
{
}

int TopLine(vcl::TListBox& list)
{
    return ListView_GetTopIndex(list.Platform().window);
}

int LinesPerPage(vcl::TListBox& list)
{
    return ListView_GetCountPerPage(list.Platform().window);
}

void GoDown(vcl::TListBox& list, Reach how, int line)
{
    HWND view = list.Platform().window;
    switch (how) {
    case Reach::EndKey:
        ::SendMessageW(view, WM_KEYDOWN, VK_END, 0);
        ::SendMessageW(view, WM_KEYUP, VK_END, 0);
        break;
    case Reach::ScrollBarPagedDownToTheEnd:
        for (int top = -1; top != ListView_GetTopIndex(view);) {
            top = ListView_GetTopIndex(view);
            ::SendMessageW(view, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        }
        break;
    case Reach::LineBroughtIntoView:
        ListView_EnsureVisible(view, line, FALSE);
        break;
    }
}

}  // namespace probe
