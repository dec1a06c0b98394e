// The forms' window class: a window procedure that hands each message to its handler, and the
// loops' way to the dialog manager.
#include "vcl/Application.h"
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/FormMessages.h"
#include "vcl/win32/PeriodicTick.h"

#include <cwchar>
#include <stdexcept>

namespace vcl::win32 {
namespace {

constexpr wchar_t FormClass[] = L"Mivoro.Form";

void OnClose(TForm& form)
{
    if (form.Modal()) {
        form.SetModalResult(mrCancel);
        return;
    }
    form.Hide();
    if (form.OnClosed)
        form.OnClosed();
}

// The messages a form answers itself; false for those the system's default handles.
bool HandleFormMessage(TForm& form, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_COMMAND:
        // Escape (IDCANCEL from the dialog manager) and Enter with no default button do nothing.
        return true;
    case WM_NEXTDLGCTL: OnNextDialogControl(form, wParam, lParam); return true;
    case DM_GETDEFID: result = DefaultButtonId(WindowOf(form)); return true;
    case WM_ENTERIDLE:
        // A message box or menu of the system over this window has an empty queue: the ticks that
        // waited for its input and painting run now.
        PeriodicTick::RunDue();
        return true;
    case WM_CLOSE: OnClose(form); return true;
    case WM_ACTIVATE: OnActivate(form, wParam); return true;
    case WM_GETDPISCALEDSIZE:
        result = ScaledSizeFor(form, static_cast<UINT>(wParam), *reinterpret_cast<SIZE*>(lParam));
        return true;
    case WM_DPICHANGED: OnDpiChanged(form, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return true;
    case WM_SIZE:
        OnSize(form, LOWORD(lParam));
        return false;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: ScrollByWheel(form.Platform(), message, wParam); return true;
    case WM_HSCROLL: Scroll(form.Platform(), SB_HORZ, LOWORD(wParam)); return true;
    case WM_VSCROLL: Scroll(form.Platform(), SB_VERT, LOWORD(wParam)); return true;
    default: return false;
    }
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ReflectedControl::Reflect(message, wParam, lParam, result))
        return result;
    // Until the form has taken its window (its creation's own messages), the system's defaults.
    if (TForm* form = FormOf(window); form && HandleFormMessage(*form, message, wParam, lParam, result))
        return result;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TForm* FormOf(HWND window)
{
    return reinterpret_cast<TForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

const wchar_t* FormClassName()
{
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &FormProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = FormClass;
        return ::RegisterClassExW(&windowClass);
    }();
    if (!atom)
        throw std::runtime_error("cannot register the form's window class");
    return FormClass;
}

void DispatchToForms(MSG& message)
{
    // Tab, Enter, Space and the access keys go to the dialog manager of the form they are for.
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    wchar_t className[32] = L"";
    const bool toForm = root && ::GetClassNameW(root, className, 32) && std::wcscmp(className, FormClass) == 0;
    TForm* form = toForm ? FormOf(root) : nullptr;
    HWND before = ::GetFocus();
    if (!toForm || !::IsDialogMessageW(root, &message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // The focus may have moved: by a key, by the mouse (a click on a button takes it). Only then
    // does the form scroll; a wheel's turn or a scroll bar's drag leaves it where the user put it.
    if (form && FormOf(root) == form && ::GetFocus() != before)
        FocusMoved(form->Platform());
}

}  // namespace vcl::win32
